/*
 * Checks that an empty page yields no article from reader_page.
 */
#include "host/reader/reader_view.h"
#include <gtest/gtest.h>
TEST(ReaderView, Placeholder) { EXPECT_FALSE(reader::reader_page("").article); }

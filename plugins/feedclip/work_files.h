// The feed clipper's files in the working directory.
#pragma once
#include <string>

namespace feedclip {

// The collected doc text, handed to the builder.
inline constexpr const char* document_file = "feedout.tmp";
// The identities of items delivered by earlier runs of the same database name, as the
// host hands them over (one a line), and those this run delivers, for the host to keep.
inline constexpr const char* delivered_file = "delivered.tmp";
inline constexpr const char* delivering_file = "delivering.tmp";

// "feed%04d.tmp": feed line i as fetched; "found%04d.tmp": the feed that page i names.
std::string feed_file_name(int feed);
std::string found_feed_file_name(int feed);
// "item%04d_%04d.tmp": the own page of item j of feed i.
std::string item_page_file_name(int feed, int item);

}  // namespace feedclip

// The page clipper's own texts: banner, menu name, about text and its form.
#pragma once
#include <string>

#include "protocol/form.h"

namespace pagegrab {

extern const char* const banner;
extern const char* const menu_name;
extern const char* const about_text;

// The captions of the thirteen option boxes, in box order.
extern const char* const option_captions[13];

// The form template written for -p.
plugin::Form pagegrab_form();

}  // namespace pagegrab

// The page clipper's own texts: banner, menu name, about text and its form.
#pragma once
#include <string>

#include "protocol/form.h"

namespace pagegrab {

// Form labels and first choices, by which the params reader also finds the values.
inline constexpr const char* database_name_label = "File Name on Palm";
inline constexpr const char* end_marker_label = "   occurance of";
inline constexpr const char* start_marker_label = "occurance of";
inline constexpr const char* start_occurrence_first_choice = "First";
inline constexpr const char* end_occurrence_first_choice = "Next";

extern const char* const banner;
extern const char* const menu_name;
extern const char* const about_text;

// The captions of the thirteen option boxes, in box order.
extern const char* const option_captions[13];

// The form template written for -p.
protocol::Form pagegrab_form();

}  // namespace pagegrab

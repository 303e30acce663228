// The feed clipper's own texts: banner, menu name, about text and its form.
#pragma once
#include "protocol/form.h"

namespace feedclip {

// Form labels and captions, by which the params reader also finds the values.
inline constexpr const char* feeds_label = "Feed URLs or Paths";
inline constexpr const char* database_name_label = "File Name on Palm";
inline constexpr const char* items_per_feed_label = "Items per Feed";
inline constexpr const char* full_articles_caption = "Full Articles";
inline constexpr const char* new_items_only_caption = "New Items Only";
inline constexpr const char* options_label = "Options";
inline constexpr const char* output_format_label = "Output Format";

extern const char* const banner;
extern const char* const menu_name;
extern const char* const about_text;

// The form template written for -p.
protocol::Form feedclip_form();

}  // namespace feedclip

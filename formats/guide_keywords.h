// The restaurant guide's keywords: the names of type bits 0-11 and attribute bits 0-4, as
// the guide builder matches them in a list and the inspector shows them.
#pragma once
#include <string>
#include <vector>

namespace formats {

// A Custom Labels block in a restaurant list replaces them for the rest of the run.
struct Keywords {
  std::vector<std::string> types;
  std::vector<std::string> attributes;
};

inline Keywords default_keywords() {
  return {{"American", "Chinese", "Fastfood", "French", "Indian", "Italian", "Japanese", "Meditrrn",
           "Mexican", "Sandwich", "Thai", "Other"},
          {"Fast", "Cheap", "Nice", "Outs", "Card"}};
}

}  // namespace formats

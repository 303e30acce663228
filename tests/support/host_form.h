// params.in as the host writes it back: the form a plug-in prints for -p, with the user's
// values put in. Tests that use it link plugin_common (the form model) and platform.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/textfile.h"
#include "protocol/form.h"
#include "tests/support/plugin_task.h"

namespace support {

// The form `program` prints for -p (run once per program, in a directory of its own),
// parsed; a test fails on anything that did not parse.
inline const protocol::Form& plugin_form(const std::string& program) {
  static std::map<std::string, protocol::Form> forms;
  auto found = forms.find(program);
  if (found != forms.end()) return found->second;
  PluginTask scratch(program);
  scratch.run("-p");
  protocol::ParsedForm parsed =
      protocol::parse_form(platform::from_text_mode(scratch.file("data.out")));
  EXPECT_TRUE(parsed.complete()) << program;
  return forms.emplace(program, std::move(parsed.form)).first->second;
}

// The plug-in's form filled in control by control (found by label), as the user does.
class FilledForm {
 public:
  explicit FilledForm(const std::string& program) : form_(plugin_form(program)) {}

  // TEXT, NUMBER, FILE: the value line.
  FilledForm& value(const std::string& label, std::string text) {
    return lines(label, {std::move(text)});
  }
  // TEXTAREA: the text lines.
  FilledForm& lines(const std::string& label, std::vector<std::string> text) {
    if (protocol::Control* control = find(label)) control->lines = std::move(text);
    return *this;
  }
  // DROPDOWN, RADIO: {selected index}; CHECKBOX: one state per box.
  FilledForm& numbers(const std::string& label, std::vector<int> values) {
    if (protocol::Control* control = find(label)) control->numbers = std::move(values);
    return *this;
  }

  // params.in as the host writes it: write_form in text mode.
  std::string params_in() const { return platform::to_text_mode(protocol::write_form(form_)); }

 private:
  protocol::Control* find(const std::string& label) {
    protocol::Control* control = form_.find(label);
    EXPECT_NE(control, nullptr) << "no control labelled \"" << label << "\"";
    return control;
  }
  protocol::Form form_;
};

}  // namespace support

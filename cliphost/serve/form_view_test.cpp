// Every kind of control rendered, whole.
#include "cliphost/serve/form_view.h"

#include <gtest/gtest.h>

namespace host::web {
namespace {

TEST(FormView, RendersEachKindOfControl) {
  plugin::Form form;
  form.title = "[ Task ]";
  form.controls = {
      plugin::update_control("x.exe", "http://example.invalid/x.zip", "Update X"),
      plugin::number_control(70, 5, "42", "Count"),
      plugin::file_control(250, 200, "/tmp/a b.csv", "Path"),
      plugin::text_area_control(300, 50, 10000, {"", "two & more"}, "Lines"),
      plugin::radio_control(1, {"A", "B"}, "Format"),
  };
  form.controls[4].numbers = {7};  // an index past the choices selects none
  plugin::Control boxes =
      plugin::checkbox_control({1}, {"one", "two"}, "Boxes");  // fewer states than boxes
  form.controls.push_back(boxes);
  EXPECT_EQ(render_form_fields(form),
            "<div class=\"control NUMBER\">\n<label for=\"c1\">Count</label>\n"
            "<input type=\"text\" id=\"c1\" name=\"c1\" value=\"42\" maxlength=\"5\" "
            "inputmode=\"numeric\" "
            "pattern=\"[0-9]*\" size=\"14\">\n</div>\n"
            "<div class=\"control FILE\">\n<label for=\"c2\">Path</label>\n"
            "<input type=\"text\" id=\"c2\" name=\"c2\" value=\"/tmp/a b.csv\" "
            "maxlength=\"200\" size=\"50\">\n"
            "<label class=\"upload\">or upload a file <input type=\"file\" "
            "name=\"c2.upload\"></label>\n</div>\n"
            "<div class=\"control TEXTAREA\">\n<label for=\"c3\">Lines</label>\n"
            "<textarea id=\"c3\" name=\"c3\" cols=\"50\" rows=\"10\" "
            "maxlength=\"10000\">\n\ntwo &amp; more</textarea>\n</div>\n"
            "<fieldset class=\"control RADIO\" id=\"c4\">\n<legend>Format</legend>\n"
            "<label><input type=\"radio\" name=\"c4\" value=\"0\"> A</label>\n"
            "<label><input type=\"radio\" name=\"c4\" value=\"1\"> "
            "B</label>\n</fieldset>\n"
            "<fieldset class=\"control CHECKBOX\" "
            "id=\"c5\">\n<legend>Boxes</legend>\n"
            "<label><input type=\"checkbox\" name=\"c5.0\" value=\"1\" checked> "
            "one</label>\n"
            "<label><input type=\"checkbox\" name=\"c5.1\" value=\"1\"> "
            "two</label>\n</fieldset>\n"
            "<input type=\"hidden\" name=\"controls\" value=\"6\">\n");
}

}  // namespace
}  // namespace host::web

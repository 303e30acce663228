// Every kind of control rendered, whole.
#include "cliphost/serve/form_view.h"

#include <gtest/gtest.h>

#include "cliphost/serve/field_help.h"

namespace cliphost::serve {
namespace {

// Builds one form by hand, renders it once and compares the whole HTML text, so a change of a
// single byte in the markup fails the test. The form mixes controls that the renderer puts in
// different groups, and adds a note and a piece of the host's own HTML to show where each lands.
// Page order and field names are independent: the fields come out as c2, c3, c6, c1, c4, c5, c7,
// each keeping its place in the form.
TEST(FormView, RendersEachKindOfControl) {
  protocol::Form form;
  // The title is set but is not expected anywhere in the HTML.
  form.title = "[ Task ]";
  // A control's place here gives its name: the UPDATE block takes index 0 and draws nothing, so
  // Count is c1, not c0.
  form.controls = {
      protocol::update_control("x.exe", "http://example.invalid/x.zip", "Update X"),
      protocol::number_control(70, 5, "42", "Count"),
      protocol::file_control(250, 200, "/tmp/a b.csv", "Path"),
      protocol::text_area_control(300, 50, 10000, {"", "two & more"}, "Lines"),
      protocol::radio_control(1, {"A", "B"}, "Format"),
  };
  form.controls[4].numbers = {7};  // an index past the choices selects none
  // The one state ticks c5.0; c5.1 has no state and must come out unticked, not read past the end
  // of the states.
  protocol::Control boxes =
      protocol::checkbox_control({1}, {"one", "two"}, "Boxes");  // fewer states than boxes
  form.controls.push_back(boxes);
  // The groups in their order, each control with its help line when the table knows its
  // label or caption.
  form.controls.push_back(protocol::text_control(200, 32, "Clipped Document", "File Name on Palm"));
  // This caption equals the legend of its group, so its own legend is expected with the class
  // "unseen", while that of Boxes stays visible.
  form.controls.push_back(protocol::checkbox_control({0}, {"Add Date to Name"}, "Options"));
  // The note is keyed by index 1 and so follows Count. In the text area, HTML drops a newline
  // right after the opening tag, so the two newlines keep the empty first line. The hidden count
  // is 8 since it includes the UPDATE block.
  EXPECT_EQ(
      render_form_fields(form, {{1, "too many"}}, "<p>ours</p>\n"),
      "<fieldset class=\"group\">\n<legend>What to clip</legend>\n"
      "<div class=\"control FILE\">\n<label for=\"c2\">Path</label>\n"
      "<input type=\"text\" id=\"c2\" name=\"c2\" value=\"/tmp/a b.csv\" "
      "maxlength=\"200\" size=\"50\">\n"
      "<label class=\"upload\">or upload a file <input type=\"file\" "
      "name=\"c2.upload\"></label>\n</div>\n"
      "<div class=\"control TEXTAREA\">\n<label for=\"c3\">Lines</label>\n"
      "<textarea id=\"c3\" name=\"c3\" cols=\"50\" rows=\"10\" "
      "maxlength=\"10000\">\n\ntwo &amp; more</textarea>\n</div>\n</fieldset>\n"
      "<fieldset class=\"group\">\n<legend>On the handheld</legend>\n"
      "<div class=\"control TEXT\">\n<label for=\"c6\">File Name on Palm</label>\n"
      "<input type=\"text\" id=\"c6\" name=\"c6\" value=\"Clipped Document\" "
      "aria-describedby=\"c6-help\" maxlength=\"32\" size=\"40\">\n"
      "<p class=\"help\" id=\"c6-help\">The name the handheld lists the database under (31 "
      "characters at most).</p>\n</div>\n</fieldset>\n"
      "<fieldset class=\"group\">\n<legend>Options</legend>\n"
      "<div class=\"control NUMBER\">\n<label for=\"c1\">Count</label>\n"
      "<input type=\"text\" id=\"c1\" name=\"c1\" value=\"42\" maxlength=\"5\" "
      "inputmode=\"numeric\" pattern=\"[0-9]*\" size=\"14\">\n</div>\n"
      "<p class=\"fault field-fault\" id=\"c1-fault\">too many</p>\n"
      "<fieldset class=\"control RADIO\" id=\"c4\">\n<legend>Format</legend>\n"
      "<div class=\"choice\"><label><input type=\"radio\" name=\"c4\" value=\"0\"> "
      "A</label>\n</div>\n"
      "<div class=\"choice\"><label><input type=\"radio\" name=\"c4\" value=\"1\"> "
      "B</label>\n</div>\n</fieldset>\n"
      "<fieldset class=\"control CHECKBOX\" id=\"c5\">\n<legend>Boxes</legend>\n"
      "<div class=\"choice\"><label><input type=\"checkbox\" name=\"c5.0\" value=\"1\" "
      "checked> one</label>\n</div>\n"
      "<div class=\"choice\"><label><input type=\"checkbox\" name=\"c5.1\" value=\"1\"> "
      "two</label>\n</div>\n</fieldset>\n"
      "<fieldset class=\"control CHECKBOX\" id=\"c7\">\n<legend class=\"unseen\">Options</legend>\n"
      "<div class=\"choice\"><label><input type=\"checkbox\" name=\"c7.0\" value=\"1\" "
      "aria-describedby=\"c7.0-help\"> Add Date to Name</label>\n"
      "<span class=\"help\" id=\"c7.0-help\">Adds today's date to the database "
      "name.</span>\n</div>\n</fieldset>\n"
      "<p>ours</p>\n</fieldset>\n"
      "<input type=\"hidden\" name=\"controls\" value=\"8\">\n");
  // The name comes from the value of control 6, with no date while the box of control 7 is
  // unticked.
  EXPECT_EQ(database_name(form), "Clipped Document");
}

}  // namespace
}  // namespace cliphost::serve

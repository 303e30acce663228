// Rendering each kind of control; the table below picks the renderer by kind.
#include "cliphost/serve/form_view.h"

#include <algorithm>

#include "cliphost/serve/field_help.h"
#include "cliphost/serve/html.h"

namespace cliphost::serve {
namespace {

using protocol::Control;
using protocol::ControlKind;

// Turns a form into the HTML fields of its page and defines the field names under which form_input
// finds the posted values. render_form_fields goes through the groups in page order, picks a
// renderer by kind for each control that belongs there, and ends with a hidden count of the form's
// controls. A control's name comes from its position in the form, not on the page, so grouping
// never changes it. The layout numbers a form gives are optional: number_at supplies a fallback
// for a missing one.
int number_at(const Control& control, std::size_t at, int fallback) {
  return control.numbers.size() > at ? control.numbers[at] : fallback;
}

// Layout units of the form become character columns and rows, within sensible
// bounds.
int columns(int width, int divisor, int low, int high) {
  // The division drops the remainder before the bounds apply: a width of 100 with divisor 5 gives
  // 20, and a width of 0 gives the lower bound.
  return std::clamp(width / divisor, low, high);
}

// Starts with a space so that calls can be chained straight after a tag name. The value is escaped
// but the name is not, so names must be plain literals.
std::string attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + escape_html(value) + "\"";
}

std::string attribute(std::string_view name, int value) {
  return attribute(name, std::to_string(value));
}

// `name` must also be the id of the input drawn after it, or clicking the label would not reach
// the input.
std::string label_for(const std::string& name, const Control& control) {
  return "<label for=\"" + name + "\">" + shown(control.label) + "</label>\n";
}

// The help line of a label or caption, under the id `name` + "-help".
struct Help {
  // Filled or left empty together with the line, so a control never points at a help id that is
  // not on the page.
  std::string described_by;  // the attribute for the control, or empty
  std::string line;          // the line itself, or empty
};

// The help text goes in unescaped, so the table has to hold it ready for HTML.
Help help_for(const std::string& name, std::string_view label, const char* tag = "p") {
  const FieldHelp* help = field_help(label);
  if (!help) return {};
  std::string id = name + "-help";
  return {attribute("aria-describedby", id), "<" + std::string(tag) + " class=\"help\"" +
                                                 attribute("id", id) + ">" +
                                                 std::string(help->help) + "</" + tag + ">\n"};
}

// Which readers open each output format, shown beside the choice.
struct ChoiceNote {
  std::string_view choice;
  std::string_view note;
};
// Matched against the whole choice, byte for byte. The notes are written into the page unescaped.
constexpr ChoiceNote choice_notes[] = {
    {"Pelagra",
     "needs the maker's reader, Pelagra; keeps headings, rules, "
     "links and bookmarks"},
    {"Generic Doc", "opens in every doc reader; plain text"},
};

// Used for radio and checkbox choices; the dropdown shows its choices without notes, as an option
// element holds text and no span.
std::string choice_text(const std::string& choice) {
  for (const ChoiceNote& note : choice_notes)
    if (choice == note.choice)
      return shown(choice) + " <span class=\"reader-note\">(" + std::string(note.note) + ")</span>";
  return shown(choice);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

// The value attribute, or for a template value an empty value and the hint.
std::string value_or_hint(const Control& control) {
  // A placeholder is not posted. If the user types nothing, the field arrives empty and the
  // template value is replaced by empty text instead of being sent back as if it were an answer.
  if (host::holds_template_value(control))
    return attribute("value", "") + attribute("placeholder", control.value());
  return attribute("value", control.value());
}

// The control's numbers are its width, then its maximum length. For "TEXT 2 100 8" that gives size
// 20 and maxlength 8; a missing or zero maximum leaves maxlength out.
std::string line_input(std::size_t index, const Control& control, bool) {
  std::string name = field_name(index);
  int maximum = number_at(control, 1, 0);
  Help help = help_for(name, control.label);
  std::string out = "<div class=\"control " + std::string(control_keyword(control.kind)) + "\">\n";
  out += label_for(name, control);
  out += "<input type=\"text\"" + attribute("id", name) + attribute("name", name) +
         value_or_hint(control) + help.described_by;
  if (maximum > 0) out += attribute("maxlength", maximum);
  if (control.kind == ControlKind::number) out += " inputmode=\"numeric\" pattern=\"[0-9]*\"";
  out += attribute("size", columns(number_at(control, 0, 200), 5, 8, 60)) + ">\n";
  if (control.kind == ControlKind::file)
    out += "<label class=\"upload\">or upload a file <input type=\"file\"" +
           attribute("name", upload_field_name(index)) + "></label>\n";
  return out + help.line + "</div>\n";
}

// Here the numbers are width, height and maximum, so the maximum is at 2, not 1 as in line_input.
// "TEXTAREA 2 300 50 10" gives 50 columns, 10 rows and maxlength 10.
std::string text_area(std::size_t index, const Control& control, bool) {
  std::string name = field_name(index);
  int maximum = number_at(control, 2, 0);
  bool hint = host::holds_template_value(control);
  std::string text = hint ? "" : joined(control.lines);
  Help help = help_for(name, control.label);
  std::string out = "<div class=\"control TEXTAREA\">\n" + label_for(name, control);
  out += "<textarea" + attribute("id", name) + attribute("name", name) + help.described_by +
         attribute("cols", columns(number_at(control, 0, 300), 6, 20, 100)) +
         attribute("rows", columns(number_at(control, 1, 50), 5, 2, 20));
  if (maximum > 0) out += attribute("maxlength", maximum);
  if (hint) out += attribute("placeholder", joined(control.lines));
  // A line end right after the start tag is dropped by browsers: one more keeps
  // a first empty line.
  out += ">\n" + escape_html(text) + "</textarea>\n" + help.line + "</div>\n";
  return out;
}

// The option values are positions in the control's lines, which is what set_choice expects back,
// so the choices must be drawn in their stored order.
std::string dropdown(std::size_t index, const Control& control, bool) {
  std::string name = field_name(index);
  Help help = help_for(name, control.label);
  std::string out = "<div class=\"control DROPDOWN\">\n" + label_for(name, control);
  out += "<select" + attribute("id", name) + attribute("name", name) + help.described_by + ">\n";
  for (std::size_t i = 0; i < control.lines.size(); ++i)
    out += "<option" + attribute("value", static_cast<int>(i)) +
           (static_cast<int>(i) == control.selected() ? " selected" : "") + ">" +
           shown(control.lines[i]) + "</option>\n";
  return out + "</select>\n" + help.line + "</div>\n";
}

// Radio buttons share the control's name, which makes the browser allow one at a time, and post
// their position. Boxes have a name each and post "1", the value set_boxes looks for. An unshown
// label keeps its legend in the markup under another class.
std::string group(std::size_t index, const Control& control, bool label_shown) {
  bool radio = control.kind == ControlKind::radio;
  Help help = help_for(field_name(index), control.label);
  std::string out = "<fieldset class=\"control " + std::string(control_keyword(control.kind)) +
                    "\"" + attribute("id", field_name(index)) + help.described_by + ">\n<legend" +
                    (label_shown ? "" : " class=\"unseen\"") + ">" + shown(control.label) +
                    "</legend>\n" + help.line;
  for (std::size_t i = 0; i < control.lines.size(); ++i) {
    int position = static_cast<int>(i);
    // A box beyond the numbers the form came with counts as unticked: "CHECKBOX 3 1" with two
    // boxes draws the first ticked and the second not.
    bool on = radio ? position == control.selected() : number_at(control, i, 0) == 1;
    std::string name = radio ? field_name(index) : box_field_name(index, i);
    Help box = radio ? Help{} : help_for(name, control.lines[i], "span");
    out += "<div class=\"choice\"><label><input" + attribute("type", radio ? "radio" : "checkbox") +
           attribute("name", name) +
           attribute("value", radio ? std::to_string(i) : std::string("1")) +
           (on ? " checked" : "") + box.described_by + "> " + choice_text(control.lines[i]) +
           "</label>\n" + box.line + "</div>\n";
  }
  return out + "</fieldset>\n";
}

std::string nothing(std::size_t, const Control&, bool) { return ""; }

// A renderer draws control `index`; `label_shown` is false where its label would only
// repeat the heading of its group (a box group "Options" in the Options group).
using Renderer = std::string (*)(std::size_t, const Control&, bool label_shown);

struct KindRenderer {
  ControlKind kind;
  Renderer render;
};

// A kind without a row here would be left off the page silently, yet still be counted. A new kind
// also needs a case in apply_control, which otherwise refuses the form.
constexpr KindRenderer renderers[] = {
    {ControlKind::update, nothing},      {ControlKind::text, line_input},
    {ControlKind::number, line_input},   {ControlKind::file, line_input},
    {ControlKind::text_area, text_area}, {ControlKind::dropdown, dropdown},
    {ControlKind::radio, group},         {ControlKind::checkbox, group},
};

}  // namespace

// These names are the contract with form_input, which builds them again from the same positions.
// For control 5 they are "c5", "c5.1" for its second box and "c5.upload" for its upload.
std::string field_name(std::size_t index) { return "c" + std::to_string(index); }

std::string box_field_name(std::size_t index, std::size_t box) {
  return field_name(index) + "." + std::to_string(box);
}

std::string upload_field_name(std::size_t index) { return field_name(index) + ".upload"; }

// True exactly when line_input would add an upload input somewhere on the page; false for a form
// without controls.
bool has_file_control(const protocol::Form& form) {
  return std::any_of(
      form.controls.begin(), form.controls.end(),
      [](const protocol::Control& control) { return control.kind == ControlKind::file; });
}

std::string render_form_fields(const protocol::Form& form, const FieldNotes& notes,
                               const std::string& more_options) {
  std::string out;
  for (FieldGroup group : field_groups) {
    std::string fields;
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
      const Control& control = form.controls[i];
      // Update entries are skipped before the notes are looked up, so a note given for one is not
      // shown.
      if (control.kind == ControlKind::update || group_of(control) != group) continue;
      for (const KindRenderer& renderer : renderers)
        if (renderer.kind == control.kind)
          fields += renderer.render(i, control, control.label != group_heading(group));
      // Notes are keyed by position in the form, like the field names, so the fault for control 3
      // gets the id "c3-fault" and follows its control in whichever group that is.
      auto note = notes.find(i);
      if (note != notes.end())
        fields += "<p class=\"fault field-fault\" id=\"" + field_name(i) + "-fault\">" +
                  shown(note->second) + "</p>\n";
    }
    // Added before the test for an empty group, so the Options group appears for these extras even
    // when no control belongs to it. The text goes in as it is and must already be HTML.
    if (group == FieldGroup::options) fields += more_options;
    if (!fields.empty())
      out += "<fieldset class=\"group\">\n<legend>" + std::string(group_heading(group)) +
             "</legend>\n" + fields + "</fieldset>\n";
  }
  // Counts every control, including update entries that draw nothing, because apply_posted_values
  // compares it with the size of the whole form. A form with one update entry and five other
  // controls posts 6.
  out += "<input type=\"hidden\"" + attribute("name", controls_field) +
         attribute("value", static_cast<int>(form.controls.size())) + ">\n";
  return out;
}

}  // namespace cliphost::serve

// Building each page from the host's data.
#include "cliphost/serve/pages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "cliphost/serve/field_help.h"
#include "cliphost/serve/form_view.h"
#include "cliphost/serve/handheld.h"
#include "cliphost/serve/html.h"
#include "cliphost/serve/preview.h"
#include "cliphost/serve/run_log.h"
#include "pages/fetched_page.h"

namespace cliphost::serve {
namespace {

// Uses escape_html and not shown(), because the value is posted back and must return byte for
// byte. Each form in these pages that posts includes this field.
std::string token_field(const std::string& token) {
  return "<input type=\"hidden\" name=\"token\" value=\"" + escape_html(token) + "\">\n";
}

// Returns the plug-in's raw text; callers escape it or hand it to page(), which does.
std::string plugin_title(const PluginInfo& plugin) {
  return plugin.menu_name.empty() ? plugin.name : plugin.menu_name;
}

// Text only screen readers read: it tells apart links that look the same ("Preview").
std::string unseen(const std::string& html) { return "<span class=\"unseen\">" + html + "</span>"; }

std::string about_block(const PluginInfo& plugin) {
  // Without an about text the block is left out, so no empty fold appears.
  if (plugin.about.empty()) return "";
  return "<details class=\"about\">\n<summary>About" + unseen(" " + shown(plugin_title(plugin))) +
         "</summary>\n<pre>" + shown(plugin.about) + "</pre>\n</details>\n";
}

// A section of the start page: its heading and `content`.
std::string panel(const std::string& id, const std::string& heading, const std::string& content) {
  // The id is also the address fragment that the navigation in page() links to (/#plugins,
  // /#tasks, /#runs, /#output), so the two must change together. Heading and content go in as
  // HTML.
  return "<section class=\"panel\" id=\"" + id + "\" aria-labelledby=\"" + id + "-heading\">\n" +
         "<h2 id=\"" + id + "-heading\">" + heading + "</h2>\n" + content + "</section>\n";
}

std::string plugins_section(const HomeView& view) {
  if (view.plugins.empty())
    return panel("plugins", "Start a clipping", "<p class=\"empty\">No plug-ins were found.</p>\n");
  // Links are built from plugin.name, while the visible title prefers the menu name, which may be
  // reworded without changing an address.
  std::string out = "<ul class=\"cards plugins\">\n";
  for (const PluginInfo& plugin : view.plugins)
    out += "<li class=\"card\">\n<h3 class=\"card-title\"><a href=\"/plugins/" +
           url_segment(plugin.name) + "\">" + shown(plugin_title(plugin)) +
           "</a></h3>\n<p class=\"meta program\">" + shown(plugin.name) + "</p>\n" +
           about_block(plugin) + "</li>\n";
  return panel("plugins", "Start a clipping", out + "</ul>\n");
}

// A one-button form that posts `action` to the task.
std::string task_button(const SavedTask& task, const std::string& action,
                        const std::string& caption, const std::string& token, bool confirm,
                        const char* button_class) {
  // `action`, `caption` and `button_class` go in unescaped, so they must be literals as in
  // tasks_section. The task is named by the address, and the button's value says what to do with
  // it.
  return "<form method=\"post\" action=\"/tasks/" + url_segment(task.file) + "\" class=\"inline\"" +
         (confirm ? " data-confirm=\"Delete this task?\"" : "") + ">\n" + token_field(token) +
         "<button type=\"submit\" name=\"action\" value=\"" + action + "\" class=\"" +
         button_class + "\">" + caption + unseen(" " + shown(task.name)) + "</button>\n</form>\n";
}

std::string tasks_section(const HomeView& view, const std::string& token) {
  if (view.tasks.empty())
    return panel("tasks", "Saved tasks",
                 "<p class=\"empty\">No saved tasks yet: fill in a plug-in's form and save "
                 "it.</p>\n");
  std::string out = "<ul class=\"cards tasks\">\n";
  for (const SavedTask& task : view.tasks) {
    // Empty when the form yields no database name; the "makes" part is then left out.
    std::string database = database_name(task.form);
    out += "<li class=\"card\">\n<h3 class=\"card-title\"><a href=\"/tasks/" +
           url_segment(task.file) + "\">" + shown(task.name) + "</a></h3>\n<p class=\"meta\">" +
           shown(task.plugin) + (database.empty() ? "" : " &middot; makes " + shown(database)) +
           "</p>\n<div class=\"card-actions\">\n" +
           task_button(task, "run", "Run", token, false, "primary") +
           task_button(task, "delete", "Delete", token, true, "quiet danger") + "</div>\n</li>\n";
  }
  return panel("tasks", "Saved tasks",
               out + "</ul>\n<p class=\"note\">Kept in " + shown(view.tasks_folder) + "</p>\n");
}

// What tells one run from another: the saved task's name, else the database it makes,
// else its plug-in.
std::string run_name(const RunView& run) {
  // The result is raw text: runs_section escapes it with shown(), and run_title passes it on to
  // page().
  if (!run.task_name.empty()) return run.task_name;
  std::string database = database_name(run.form);
  return database.empty() ? run.plugin : database;
}

std::string run_title(const RunView& run) {
  return "Run " + std::to_string(run.id) + ": " + run_name(run);
}

// Only the run page passes an id. The start page draws one badge a run, and a fixed id would then
// occur several times in the page.
std::string state_badge(const RunView& run, const char* id = nullptr) {
  return std::string("<span") + (id ? " id=\"" + std::string(id) + "\"" : "") +
         " class=\"badge state " + run_state_name(run.state) + "\">" + run_state_text(run) +
         "</span>";
}

std::string outputs_text(const RunView& run) {
  // An empty result tells runs_section to leave the whole line out.
  if (run.outputs.empty()) return "";
  std::string out = "Wrote ";
  // Names at most three files: five outputs give three names and "and 2 more", exactly three give
  // no rest. The names are escaped here, so the result is HTML already.
  for (std::size_t i = 0; i < run.outputs.size() && i < 3; ++i)
    out += std::string(i ? ", " : "") + shown(run.outputs[i]);
  if (run.outputs.size() > 3) out += " and " + std::to_string(run.outputs.size() - 3) + " more";
  return out;
}

std::string runs_section(const HomeView& view) {
  if (view.runs.empty())
    return panel("runs", "Runs",
                 "<p class=\"empty\">No runs yet: the runs you start show here with their "
                 "outcome.</p>\n");
  std::string out = "<ul class=\"cards runs\">\n";
  for (const RunView& run : view.runs) {
    // Already HTML, so it is inserted below without another shown(), which would escape it twice.
    std::string wrote = outputs_text(run);
    out += "<li class=\"card run\" id=\"run-" + std::to_string(run.id) +
           "\">\n<div class=\"card-head\">\n<h3 class=\"card-title\"><a href=\"/runs/" +
           std::to_string(run.id) + "\">" + shown(run_name(run)) + "</a></h3>\n" +
           state_badge(run) + "\n</div>\n<p class=\"meta\">Run " + std::to_string(run.id) +
           " &middot; " + shown(run.plugin) + " &middot; " + start_time_text(run.started) +
           "</p>\n" + (wrote.empty() ? "" : "<p class=\"meta\">" + wrote + "</p>\n") + "</li>\n";
  }
  return panel("runs", "Runs", out + "</ul>\n");
}

std::string file_links(const std::string& file) {
  // The same encoded name serves the three addresses; the visible link texts are equal for every
  // file, so each carries the name in its unseen part.
  std::string segment = url_segment(file);
  return "<a href=\"/out/" + segment + "\" download class=\"button\">Download" +
         unseen(" " + shown(file)) + "</a>\n<a href=\"/preview/" + segment +
         "\" class=\"button quiet\">Preview" + unseen(" " + shown(file)) +
         "</a>\n<a href=\"/handheld/" + segment + "\" class=\"button quiet\">Handheld view" +
         unseen(" " + shown(file)) + "</a>\n";
}

std::string delete_button(const std::string& file, const std::string& token) {
  // Posts to the address that file_links uses for the download, so only the method and the action
  // value tell the two apart. The file name inside the question is escaped for the attribute.
  return "<form method=\"post\" action=\"/out/" + url_segment(file) +
         "\" class=\"inline\" data-confirm=\"Delete " + escape_html(file) +
         " from the output folder?\">\n" + token_field(token) +
         "<button type=\"submit\" name=\"action\" value=\"delete\" "
         "class=\"quiet danger\">Delete" +
         unseen(" " + shown(file)) + "</button>\n</form>\n";
}

std::string output_section(const HomeView& view, const std::string& token) {
  // The folder note is built before the test for files, so it shows for an empty folder too.
  std::string out = "<p class=\"note\">" + shown(view.output_folder) +
                    ": the databases and files queued for the handheld.</p>\n";
  if (view.output_files.empty())
    return panel("output", "Output folder", out + "<p class=\"empty\">Nothing yet.</p>\n");
  out += "<ul class=\"cards files\">\n";
  for (const std::string& file : view.output_files)
    out += "<li class=\"card\">\n<h3 class=\"card-title\">" + shown(file) +
           "</h3>\n<div class=\"card-actions\">\n" + file_links(file) + delete_button(file, token) +
           "</div>\n</li>\n";
  return panel("output", "Output folder", out + "</ul>\n");
}

// The reader view's box, for the plug-ins it is for.
std::string reader_box(bool applies, bool checked) {
  // For other plug-ins the field is missing from the form altogether.
  if (!applies) return "";
  // Browsers send nothing for an unticked box, so a posted form without reader_view means either
  // off or not offered.
  return std::string(
             "<div class=\"control reader\">\n<div class=\"choice\"><label><input "
             "type=\"checkbox\" name=\"reader_view\" value=\"1\" "
             "aria-describedby=\"reader-help\"") +
         (checked ? " checked" : "") +
         "> reader view (each page's article alone)</label>\n<span class=\"help\" "
         "id=\"reader-help\">Keeps each page's main text and leaves out menus, "
         "adverts and comments.</span></div>\n</div>\n";
}

// The task name field of a new task: named after the database it makes until the user
// names it otherwise (the page's script follows the database name field).
std::string save_block(const protocol::Form& form) {
  std::string follows;
  // The loop runs to the end, so if several controls are marked as database names the last one is
  // followed. Labels without help give a null pointer, hence the test before the member is read.
  for (std::size_t i = 0; i < form.controls.size(); ++i) {
    const FieldHelp* help = field_help(form.controls[i].label);
    if (help && help->database_name) follows = field_name(i);
  }
  // The first value is the form's current database name, so the field starts out filled even
  // without the script. data-follows is left out when no control names the database, and there is
  // then nothing to follow.
  return "<fieldset class=\"group save\">\n<legend>Keep as a task</legend>\n"
         "<label for=\"task_name\">Task name</label>\n<div class=\"row\">\n"
         "<input type=\"text\" id=\"task_name\" name=\"task_name\" maxlength=\"" +
         std::to_string(max_task_name) + "\" value=\"" + escape_html(database_name(form)) + "\"" +
         (follows.empty() ? "" : " data-follows=\"" + follows + "\"") +
         " aria-describedby=\"task_name-help\">\n"
         "<button type=\"submit\" name=\"action\" value=\"save\">Save task</button>\n</div>\n"
         "<p class=\"help\" id=\"task_name-help\">Saved tasks wait on the start page, to run "
         "again with one click.</p>\n</fieldset>\n";
}

// The form with its buttons; `action` is the address it posts to. Run comes first, so
// Enter in a field runs the task. A form with a FILE control is sent as multipart, so it
// can carry an upload.
std::string task_form(const protocol::Form& form, const std::string& action,
                      const std::string& token, const std::string& reader,
                      const std::string& buttons, const FieldNotes& notes,
                      const std::string& after = "") {
  // `reader`, `buttons` and `after` are finished HTML. `after` stands behind the buttons, so the
  // Save task button of save_block does not become the form's first submit button and take over
  // Enter.
  return "<form method=\"post\" action=\"" + escape_html(action) + "\"" +
         (has_file_control(form) ? " enctype=\"multipart/form-data\"" : "") +
         " class=\"task-form\">\n" + token_field(token) + render_form_fields(form, notes, reader) +
         "<div class=\"actions\">\n" + buttons + "</div>\n" + after + "</form>\n";
}

// "Plug-in pagegrab", with its menu name when the heading is not it already, and the
// form's own title when it is more than a template's.
std::string form_lead(const PluginInfo* plugin, const std::string& plugin_name,
                      const protocol::Form& form, bool menu_name_shown) {
  // `plugin` may be null, for a saved task whose plug-in is gone; the name passed separately still
  // fills the line. The plugin page sets menu_name_shown because its heading is already that name.
  std::string out = "<p class=\"lead\">Plug-in " + shown(plugin_name) +
                    (plugin && !menu_name_shown && !plugin->menu_name.empty()
                         ? " &middot; " + shown(plugin->menu_name)
                         : "");
  // A title that is_template_value recognises says nothing about this form, so it is skipped like
  // an empty one.
  if (!form.title.empty() && !host::is_template_value(form.title))
    out += " &middot; " + shown(form.title);
  return out + "</p>\n";
}

const char run_button[] =
    "<button type=\"submit\" name=\"action\" value=\"run\" class=\"primary run\">Run</button>\n";

// The live part of a run page: each count in a field of its own; the script redraws the
// same elements from the progress.
std::string count_field(const char* id, const char* name, const std::string& value) {
  // `value` goes in as HTML, which lets callers pass "&ndash;" for a figure not known yet.
  return std::string("<div class=\"count\"><dt>") + name + "</dt><dd id=\"" + id + "\">" + value +
         "</dd></div>\n";
}

std::string live_progress(const RunView& run) {
  const host::RunProgress& live = run.live;
  // A total of 0 means there is nothing to count against yet, so the page fields show a dash
  // instead of "0 of 0".
  bool pages = live.fetches_total > 0;
  std::string out = "<dl id=\"live\" class=\"counts\">\n";
  // Rounds count from 0 inside and from 1 on the page: round 0 shows as "1". run_progress_json
  // sends the uncorrected number, so its reader has to add the 1.
  out += count_field("round", "Round", std::to_string(live.round + 1));
  out += count_field(
      "pages-done", "Pages fetched",
      pages ? std::to_string(live.fetches_done) + " of " + std::to_string(live.fetches_total)
            : "&ndash;");
  out += count_field("pages-failed", "Not fetched",
                     pages ? std::to_string(live.fetches_failed) : "&ndash;");
  // The total is added only when it is known, and the amount received can show without it.
  out += count_field("bytes", "Received",
                     live.bytes > 0
                         ? size_text(live.bytes) +
                               (live.bytes_total > 0 ? " of " + size_text(live.bytes_total) : "")
                         : "&ndash;");
  // The cast drops the fraction, so 59.9 seconds show as "59 s"; the JSON does the same, which
  // keeps both in step.
  out +=
      count_field("elapsed", "Time", std::to_string(static_cast<long>(run.elapsed_seconds)) + " s");
  out += "</dl>\n<progress id=\"bar\" aria-label=\"Received\"";
  // The bar needs a known total. The value is capped at it, as more bytes than announced may have
  // been counted. Without a total the element stays in the page but hidden, so the script still
  // finds it.
  if (live.bytes_total > 0)
    out += " max=\"" + std::to_string(live.bytes_total) + "\" value=\"" +
           std::to_string(std::min(live.bytes, live.bytes_total)) + "\"";
  else
    out += " hidden";
  return out + "></progress>\n";
}

std::string run_buttons(const RunView& run, const std::string& token) {
  // Cancelling changes the run and is therefore a POST with the token, while retrying only opens
  // the edit page and can be a plain link.
  if (!run_is_over(run.state))
    return "<form method=\"post\" action=\"/runs/" + std::to_string(run.id) +
           "/cancel\" class=\"inline\">\n" + token_field(token) +
           "<button type=\"submit\" id=\"cancel\" "
           "class=\"danger\">Cancel</button>\n</form>\n";
  if (run.state == RunState::failed || run.state == RunState::cancelled)
    return "<a class=\"button primary\" id=\"retry\" href=\"/runs/" + std::to_string(run.id) +
           "/edit\">Edit and retry</a>\n";
  // A run that is over and neither failed nor cancelled gets no button, and run_page then leaves
  // out the row of actions.
  return "";
}

const char* step_class(LogStep::Kind kind) {
  // There is no default case, so a compiler that checks switches over enums can point out a new
  // kind. The plain kind falls through to the last return.
  switch (kind) {
    case LogStep::Kind::fault:
      return "step fault";
    case LogStep::Kind::outcome:
      return "step outcome";
    case LogStep::Kind::step:
      break;
  }
  return "step";
}

std::string steps_list(const RunView& run) {
  std::string out;
  // The steps are worked out from the progress text each time, here and in run_progress_json. Both
  // use step_class, so steps redrawn from the JSON get the same classes as those drawn with the
  // page.
  for (const LogStep& step : log_steps(run.progress, run.plugin))
    out +=
        std::string("<li class=\"") + step_class(step.kind) + "\">" + shown(step.text) + "</li>\n";
  return out;
}

std::string log_section(const RunView& run) {
  bool going = !run_is_over(run.state);
  std::string out =
      "<section class=\"panel\" aria-labelledby=\"steps-heading\">\n"
      "<h2 id=\"steps-heading\">What happened</h2>\n<ol id=\"steps\" class=\"steps\">\n" +
      steps_list(run) +
      "</ol>\n<details class=\"log\">\n<summary>Details</summary>\n"
      "<pre id=\"progress\" class=\"progress\" tabindex=\"0\"";
  // Only a run still going gets the address to ask for more progress; a finished one shows its
  // final text.
  if (going) out += " data-progress=\"/runs/" + std::to_string(run.id) + "/progress\"";
  return out + ">" + shown(run.progress) + "</pre>\n</details>\n</section>\n";
}

std::string results_section(const RunView& run, const std::string& output_folder) {
  // Outputs are held back until the run is over, so a file still being written is not previewed.
  if (!run_is_over(run.state) || run.outputs.empty()) return "";
  std::string out =
      "<section id=\"results\" class=\"panel\" aria-labelledby=\"results-heading\">\n"
      "<h2 id=\"results-heading\">Written to the output folder</h2>\n";
  // Limits how many files are opened and drawn in full. The min also keeps the first loop inside
  // the list when there are fewer outputs.
  std::size_t shown_inline = std::min(run.outputs.size(), inline_previews);
  // The files are read from the output folder at each drawing of the page. The last argument
  // differs for each file (doc0, doc1 and so on), which keeps several previews on one page apart.
  for (std::size_t i = 0; i < shown_inline; ++i)
    out += "<article class=\"result card\">\n<h3 class=\"card-title\">" + shown(run.outputs[i]) +
           "</h3>\n<div class=\"card-actions\">\n" + file_links(run.outputs[i]) + "</div>\n" +
           preview_html(output_folder + "/" + run.outputs[i], run_preview_text_limit,
                        "doc" + std::to_string(i)) +
           "</article>\n";
  // The second loop starts where the first stopped, so every output is listed exactly once. These
  // entries show no visible file name of their own beyond what file_links gives.
  if (run.outputs.size() > shown_inline) {
    out += "<p class=\"note\">" + std::to_string(run.outputs.size() - shown_inline) +
           " more, without their previews here:</p>\n<ul class=\"cards files\">\n";
    for (std::size_t i = shown_inline; i < run.outputs.size(); ++i)
      out += "<li class=\"card\"><div class=\"card-actions\">\n" + file_links(run.outputs[i]) +
             "</div></li>\n";
    out += "</ul>\n";
  }
  return out + "</section>\n";
}

}  // namespace

std::string url_segment(std::string_view text) {
  // The kept characters are those a URL may hold unescaped anywhere. A slash is not among them, so
  // "a/b c" becomes "a%2Fb%20c" and stays one path segment. The lambda must not capture anything,
  // or it could not be passed as a function pointer.
  return percent_encoded(text, [](char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '-' || character == '.' ||
           character == '_' || character == '~';
  });
}

std::string start_time_text(std::time_t time) {
  std::tm parts{};
  char text[32] = "";
  // localtime_r fills the local `parts`, so requests handled at the same time do not share a
  // buffer. If it fails the text stays empty. A four-digit year takes 19 characters and the
  // terminator.
  if (::localtime_r(&time, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

// runs_section gets no token because it holds only links; the sections that post do.
std::string home_page(const HomeView& view, const std::string& token) {
  return page("Clipping tasks", plugins_section(view) + tasks_section(view, token) +
                                    runs_section(view) + output_section(view, token));
}

std::string plugin_page(const PluginInfo& plugin, const std::string& token,
                        const protocol::Form* values, const FieldNotes& notes) {
  // Without a form there is nothing to fill in, so the page shows the plug-in's problem instead.
  // This also has to come before the form is dereferenced below.
  if (!plugin.form)
    return page(plugin_title(plugin), "<p class=\"lead\">Plug-in " + shown(plugin.name) + "</p>\n" +
                                          about_block(plugin) + "<p class=\"fault\">" +
                                          shown(plugin.problem) + "</p>\n");
  // `values` is a form filled in earlier, shown again with its notes; otherwise the plug-in's own
  // form is used. Being a reference, it relies on either one outliving this call.
  const protocol::Form& form = values ? *values : *plugin.form;
  // The reader box starts unticked here, even when `values` is given, and save_block comes last so
  // that Run stays the first button.
  return page(
      plugin_title(plugin),
      form_lead(&plugin, plugin.name, form, true) + about_block(plugin) +
          task_form(form, "/plugins/" + url_segment(plugin.name), token,
                    reader_box(plugin.reader_view, false), run_button, notes, save_block(form)));
}

std::string task_page(const SavedTask& task, const PluginInfo* plugin, const std::string& token,
                      bool saved, const FieldNotes& notes) {
  std::string body = form_lead(plugin, task.plugin, task.form, false);
  if (saved) body += "<p class=\"notice\" role=\"status\">Saved.</p>\n";
  // The task carries its own form, so it can still be drawn without the plug-in; only the reader
  // box and the menu name drop out.
  if (!plugin) body += "<p class=\"fault\">The plug-in is not in the plug-in folder.</p>\n";
  // The question for Delete sits on the button and not on the form, as in task_button, because
  // this form also runs and saves the task.
  std::string buttons = std::string(run_button) +
                        "<button type=\"submit\" name=\"action\" value=\"save\">Save "
                        "changes</button>\n"
                        "<button type=\"submit\" name=\"action\" value=\"delete\" class=\"quiet "
                        "danger\" data-confirm=\"Delete this task?\">Delete</button>\n";
  return page(task.name, body + task_form(task.form, "/tasks/" + url_segment(task.file), token,
                                          reader_box(plugin && plugin->reader_view, task.reader),
                                          buttons, notes));
}

std::string run_page(const RunView& run, const std::string& output_folder,
                     const std::string& token) {
  // Decides the reload for browsers without scripts: once the run is over the page stops
  // refreshing itself.
  bool going = !run_is_over(run.state);
  std::string body;
  // The cause is capitalised before it is escaped, since capitalised() compares its start with the
  // raw plug-in name. An empty cause falls back to a fixed sentence.
  if (run.state == RunState::failed)
    body += "<p class=\"cause\" id=\"cause\">" +
            (run.cause.empty() ? std::string("The task failed.")
                               : shown(capitalised(run.cause, run.plugin))) +
            "</p>\n";
  body += "<section class=\"card status\" aria-label=\"Progress\">\n<div class=\"card-head\">\n" +
          state_badge(run, "run-state") + "\n<p class=\"meta\">Plug-in " + shown(run.plugin) +
          ", started " + start_time_text(run.started) + "</p>\n</div>\n";
  // A run that is over with no time measured has no figures worth showing, so the counts are left
  // out.
  if (going || run.elapsed_seconds > 0) body += live_progress(run);
  std::string buttons = run_buttons(run, token);
  if (!buttons.empty()) body += "<div class=\"actions\">\n" + buttons + "</div>\n";
  // The log shows in every state, while results_section returns nothing until the run is over and
  // has outputs.
  body += "</section>\n" + log_section(run) + results_section(run, output_folder);
  return page(run_title(run), body, going);
}

std::string run_progress_json(const RunView& run) {
  std::string steps;
  // The separator goes before each step except the first, so the list has no trailing comma, which
  // JSON does not allow.
  for (const LogStep& step : log_steps(run.progress, run.plugin))
    steps += std::string(steps.empty() ? "" : ", ") + "{\"class\": \"" + step_class(step.kind) +
             "\", \"text\": " + json_string(step.text) + "}";
  // The texts pass through json_string but are not HTML: once parsed, a "<" is a real "<" again,
  // so the receiver has to insert them as text and not as markup.
  return std::string("{\"state\": \"") + run_state_name(run.state) +
         "\", \"progress\": " + json_string(run.progress) +
         ", \"round\": " + std::to_string(run.live.round) +
         ", \"pages_done\": " + std::to_string(run.live.fetches_done) +
         ", \"pages_failed\": " + std::to_string(run.live.fetches_failed) +
         ", \"pages_total\": " + std::to_string(run.live.fetches_total) +
         ", \"bytes\": " + std::to_string(run.live.bytes) +
         ", \"bytes_total\": " + std::to_string(run.live.bytes_total) +
         ", \"elapsed\": " + std::to_string(static_cast<long>(run.elapsed_seconds)) +
         ", \"steps\": [" + steps + "]}\n";
}

std::string preview_page(const std::string& file, const std::string& path) {
  // `file` is the name for the title and links, `path` is where the database is read; both must
  // mean the same file, which is not checked here.
  return page(
      file, "<div class=\"card-actions\">\n" + file_links(file) + "</div>\n" + preview_html(path));
}

std::string handheld_page(const std::string& file, const std::string& path, std::size_t screen) {
  // `screen` counts from 1 and is passed on unchanged; handheld_html settles a number past the end
  // by showing the last screen.
  return page(file + ": handheld view", "<div class=\"card-actions\">\n" + file_links(file) +
                                            "</div>\n" + handheld_html(path, screen));
}

std::string message_page(const std::string& title, const std::string& message) {
  // The message is escaped, so it has to be plain text; markup in it would show literally.
  return page(title, "<p class=\"message\">" + shown(message) +
                         "</p>\n<p><a href=\"/\">Back to the start page</a></p>\n");
}

}  // namespace cliphost::serve

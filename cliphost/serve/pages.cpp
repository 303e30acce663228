// Building each page from the host's data.
#include "cliphost/serve/pages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "pages/fetched_page.h"
#include "cliphost/serve/form_view.h"
#include "cliphost/serve/handheld.h"
#include "cliphost/serve/html.h"
#include "cliphost/serve/preview.h"

namespace host::web {
namespace {

std::string token_field(const std::string &token) {
  return "<input type=\"hidden\" name=\"token\" value=\"" + escape_html(token) + "\">\n";
}

std::string plugin_title(const PluginInfo &plugin) {
  return plugin.menu_name.empty() ? plugin.name : plugin.menu_name;
}

std::string about_block(const PluginInfo &plugin) {
  if (plugin.about.empty()) return "";
  return "<details class=\"about\">\n<summary>About</summary>\n<pre>" + shown(plugin.about) +
         "</pre>\n</details>\n";
}

std::string plugins_section(const HomeView &view) {
  std::string out = "<section id=\"plugins\">\n<h2>Plug-ins</h2>\n";
  if (view.plugins.empty()) return out + "<p>No plug-ins were found.</p>\n</section>\n";
  out += "<ul class=\"plugins\">\n";
  for (const PluginInfo &plugin : view.plugins)
    out += "<li><a href=\"/plugins/" + url_segment(plugin.name) + "\">" +
           shown(plugin_title(plugin)) + "</a> <span class=\"program\">" + shown(plugin.name) +
           "</span>\n" + about_block(plugin) + "</li>\n";
  return out + "</ul>\n</section>\n";
}

// A one-button form that posts `action` to the task.
std::string task_button(const SavedTask &task, const std::string &action,
                        const std::string &caption, const std::string &token, bool confirm) {
  return "<form method=\"post\" action=\"/tasks/" + url_segment(task.file) + "\" class=\"inline\"" +
         (confirm ? " data-confirm=\"Delete this task?\"" : "") + ">\n" + token_field(token) +
         "<button type=\"submit\" name=\"action\" value=\"" + action + "\">" + caption +
         "</button>\n</form>\n";
}

std::string tasks_section(const HomeView &view, const std::string &token) {
  std::string out = "<section id=\"tasks\">\n<h2>Saved tasks</h2>\n";
  if (view.tasks.empty())
    return out +
           "<p>No saved tasks yet: fill in a plug-in's form and save "
           "it.</p>\n</section>\n";
  out +=
      "<table "
      "class=\"tasks\">\n<tr><th>Task</th><th>Plug-in</th><th></th></tr>\n";
  for (const SavedTask &task : view.tasks)
    out += "<tr><td><a href=\"/tasks/" + url_segment(task.file) + "\">" + shown(task.name) +
           "</a></td><td>" + shown(task.plugin) + "</td><td>" +
           task_button(task, "run", "Run", token, false) +
           task_button(task, "delete", "Delete", token, true) + "</td></tr>\n";
  return out + "</table>\n<p class=\"note\">Kept in " + shown(view.tasks_folder) +
         "</p>\n</section>\n";
}

std::string run_title(const RunView &run) {
  return "Run " + std::to_string(run.id) + ": " +
         (run.task_name.empty() ? run.plugin : run.task_name);
}

std::string outputs_cell(const RunView &run) {
  if (run.outputs.empty()) return "none";
  std::string out;
  for (std::size_t i = 0; i < run.outputs.size() && i < 3; ++i)
    out += std::string(i ? ", " : "") + shown(run.outputs[i]);
  if (run.outputs.size() > 3) out += " and " + std::to_string(run.outputs.size() - 3) + " more";
  return out;
}

std::string runs_section(const HomeView &view) {
  if (view.runs.empty()) return "";
  std::string out =
      "<section id=\"runs\">\n<h2>Runs</h2>\n<table class=\"runs\">\n"
      "<tr><th>Run</th><th>Task</th><th>Plug-in</th><th>Started</"
      "th><th>Outcome</th><th>Databases</th></tr>\n";
  for (const RunView &run : view.runs)
    out += "<tr><td><a href=\"/runs/" + std::to_string(run.id) + "\">" + std::to_string(run.id) +
           "</a></td><td>" + (run.task_name.empty() ? "(not saved)" : shown(run.task_name)) +
           "</td><td>" + shown(run.plugin) + "</td><td>" + start_time_text(run.started) +
           "</td><td><span class=\"state " + run_state_name(run.state) + "\">" +
           run_state_text(run) + "</span></td><td>" + outputs_cell(run) + "</td></tr>\n";
  return out + "</table>\n</section>\n";
}

std::string file_links(const std::string &file) {
  std::string segment = url_segment(file);
  return "<a href=\"/out/" + segment + "\" download>Download " + shown(file) +
         "</a> <a href=\"/preview/" + segment + "\">Preview</a> <a href=\"/handheld/" + segment +
         "\">Handheld view</a>";
}

std::string delete_button(const std::string &file, const std::string &token) {
  return "<form method=\"post\" action=\"/out/" + url_segment(file) +
         "\" class=\"inline\" data-confirm=\"Delete " + escape_html(file) +
         " from the output folder?\">\n" + token_field(token) +
         "<button type=\"submit\" name=\"action\" value=\"delete\" "
         "class=\"delete\">Delete</button>\n</form>\n";
}

std::string output_section(const HomeView &view, const std::string &token) {
  std::string out = "<section id=\"output\">\n<h2>Output folder</h2>\n<p class=\"note\">" +
                    shown(view.output_folder) +
                    ": the databases and files queued for the handheld.</p>\n";
  if (view.output_files.empty()) return out + "<p>Nothing yet.</p>\n</section>\n";
  out += "<ul class=\"files\">\n";
  for (const std::string &file : view.output_files)
    out += "<li>" + file_links(file) + "\n" + delete_button(file, token) + "</li>\n";
  return out + "</ul>\n</section>\n";
}

// The reader view's box, for the plug-ins it is for.
std::string reader_box(bool applies, bool checked) {
  if (!applies) return "";
  return std::string(
             "<label class=\"reader\"><input type=\"checkbox\" name=\"reader_view\" value=\"1\"") +
         (checked ? " checked" : "") + "> reader view (each page's article alone)</label>\n";
}

// The form with its buttons; `action` is the address it posts to.
// A form with a FILE control is sent as multipart, so it can carry an upload.
std::string task_form(const plugin::Form &form, const std::string &action, const std::string &token,
                      const std::string &buttons, const FieldNotes &notes) {
  return "<form method=\"post\" action=\"" + escape_html(action) + "\"" +
         (has_file_control(form) ? " enctype=\"multipart/form-data\"" : "") +
         " class=\"task-form\">\n" + token_field(token) + "<h2 class=\"form-title\">" +
         shown(form.title) + "</h2>\n" + render_form_fields(form, notes) +
         "<div class=\"actions\">\n" + buttons + "</div>\n</form>\n";
}

std::string count_text(std::uint64_t count) { return std::to_string(count); }

// The live part of a run page; the script redraws the same elements from the
// progress.
std::string live_progress(const RunView &run) {
  std::string out = "<div id=\"live\" class=\"live\">\n";
  out += "<p><span id=\"pages\">" +
         (run.live.fetches_total > 0 ? "Pages " + std::to_string(run.live.fetches_done) + " of " +
                                           std::to_string(run.live.fetches_total)
                                     : std::string()) +
         "</span> <span id=\"bytes\">" +
         (run.live.bytes > 0
              ? count_text(run.live.bytes) +
                    (run.live.bytes_total > 0 ? " of " + count_text(run.live.bytes_total) : "") +
                    " bytes"
              : std::string()) +
         "</span> <span id=\"elapsed\">" + std::to_string(static_cast<long>(run.elapsed_seconds)) +
         " s</span></p>\n";
  out += "<progress id=\"bar\"";
  if (run.live.bytes_total > 0)
    out += " max=\"" + count_text(run.live.bytes_total) + "\" value=\"" +
           count_text(std::min(run.live.bytes, run.live.bytes_total)) + "\"";
  else
    out += " hidden";
  return out + "></progress>\n</div>\n";
}

std::string run_buttons(const RunView &run, const std::string &token) {
  if (!run_is_over(run.state))
    return "<form method=\"post\" action=\"/runs/" + std::to_string(run.id) +
           "/cancel\" class=\"inline\">\n" + token_field(token) +
           "<button type=\"submit\" id=\"cancel\" "
           "class=\"delete\">Cancel</button>\n</form>\n";
  if (run.state == RunState::failed || run.state == RunState::cancelled)
    return "<p><a class=\"button\" id=\"retry\" href=\"/runs/" + std::to_string(run.id) +
           "/edit\">Edit and retry</a></p>\n";
  return "";
}

std::string results_section(const RunView &run, const std::string &output_folder) {
  if (!run_is_over(run.state) || run.outputs.empty()) return "";
  std::string out = "<section id=\"results\">\n<h2>Written to the output folder</h2>\n";
  std::size_t shown_inline = std::min(run.outputs.size(), inline_previews);
  for (std::size_t i = 0; i < shown_inline; ++i)
    out += "<article class=\"result\">\n<h3>" + shown(run.outputs[i]) + "</h3>\n<p>" +
           file_links(run.outputs[i]) + "</p>\n" +
           preview_html(output_folder + "/" + run.outputs[i], run_preview_text_limit) +
           "</article>\n";
  if (run.outputs.size() > shown_inline) {
    out += "<p class=\"note\">" + std::to_string(run.outputs.size() - shown_inline) +
           " more, without their previews here:</p>\n<ul class=\"files\">\n";
    for (std::size_t i = shown_inline; i < run.outputs.size(); ++i)
      out += "<li>" + file_links(run.outputs[i]) + "</li>\n";
    out += "</ul>\n";
  }
  return out + "</section>\n";
}

}  // namespace

std::string url_segment(std::string_view text) {
  return percent_encoded(text, [](char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '-' || character == '.' ||
           character == '_' || character == '~';
  });
}

std::string start_time_text(std::time_t time) {
  std::tm parts{};
  char text[32] = "";
  if (::localtime_r(&time, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

std::string home_page(const HomeView &view, const std::string &token) {
  return page("Clipping tasks", plugins_section(view) + tasks_section(view, token) +
                                    runs_section(view) + output_section(view, token));
}

std::string plugin_page(const PluginInfo &plugin, const std::string &token,
                        const plugin::Form *values, const FieldNotes &notes) {
  std::string body =
      "<p class=\"plugin\">Plug-in " + shown(plugin.name) + "</p>\n" + about_block(plugin);
  if (!plugin.form)
    return page(plugin_title(plugin),
                body + "<p class=\"fault\">" + shown(plugin.problem) + "</p>\n");
  std::string buttons =
      reader_box(plugin.reader_view, false) +
      "<button type=\"submit\" name=\"action\" value=\"run\" class=\"run\">Run</button>\n"
      "<label for=\"task_name\">Task name</label>\n"
      "<input type=\"text\" id=\"task_name\" name=\"task_name\" maxlength=\"" +
      std::to_string(max_task_name) +
      "\" size=\"30\">\n<button type=\"submit\" name=\"action\" "
      "value=\"save\">Save task</button>\n";
  return page(plugin_title(plugin),
              body + task_form(values ? *values : *plugin.form,
                               "/plugins/" + url_segment(plugin.name), token, buttons, notes));
}

std::string task_page(const SavedTask &task, const PluginInfo *plugin, const std::string &token,
                      bool saved, const FieldNotes &notes) {
  std::string body =
      "<p class=\"plugin\">Saved task of the plug-in " + shown(task.plugin) +
      (plugin && !plugin->menu_name.empty() ? " (" + shown(plugin->menu_name) + ")" : "") +
      "</p>\n";
  if (saved) body += "<p class=\"notice\">Saved.</p>\n";
  if (!plugin) body += "<p class=\"fault\">The plug-in is not in the plug-in folder.</p>\n";
  std::string buttons =
      reader_box(plugin && plugin->reader_view, task.reader) +
      "<button type=\"submit\" name=\"action\" value=\"run\" class=\"run\">Run</button>\n"
      "<button type=\"submit\" name=\"action\" value=\"save\">Save changes</button>\n"
      "<button type=\"submit\" name=\"action\" value=\"delete\" class=\"delete\" "
      "data-confirm=\"Delete this task?\">Delete</button>\n";
  return page(task.name, body + task_form(task.form, "/tasks/" + url_segment(task.file), token,
                                          buttons, notes));
}

std::string run_page(const RunView &run, const std::string &output_folder,
                     const std::string &token) {
  bool going = !run_is_over(run.state);
  std::string body;
  if (run.state == RunState::failed)
    body += "<p class=\"cause\" id=\"cause\">" +
            (run.cause.empty() ? std::string("The task failed.") : shown(run.cause)) + "</p>\n";
  body += "<p>Plug-in " + shown(run.plugin) + ", started " + start_time_text(run.started) +
          ": <span id=\"run-state\" class=\"state " + run_state_name(run.state) + "\">" +
          run_state_text(run) + "</span></p>\n";
  if (going || run.elapsed_seconds > 0) body += live_progress(run);
  body += run_buttons(run, token);
  body += "<pre id=\"progress\" class=\"progress\"";
  if (going) body += " data-progress=\"/runs/" + std::to_string(run.id) + "/progress\"";
  body += ">" + shown(run.progress) + "</pre>\n";
  body += results_section(run, output_folder);
  return page(run_title(run), body, going);
}

std::string run_progress_json(const RunView &run) {
  return std::string("{\"state\": \"") + run_state_name(run.state) +
         "\", \"progress\": " + json_string(run.progress) +
         ", \"round\": " + std::to_string(run.live.round) +
         ", \"pages_done\": " + std::to_string(run.live.fetches_done) +
         ", \"pages_total\": " + std::to_string(run.live.fetches_total) +
         ", \"bytes\": " + count_text(run.live.bytes) +
         ", \"bytes_total\": " + count_text(run.live.bytes_total) +
         ", \"elapsed\": " + std::to_string(static_cast<long>(run.elapsed_seconds)) + "}\n";
}

std::string preview_page(const std::string &file, const std::string &path) {
  return page(file, "<p>" + file_links(file) + "</p>\n" + preview_html(path));
}

std::string handheld_page(const std::string &file, const std::string &path) {
  return page(file + ": handheld view", "<p>" + file_links(file) + "</p>\n" + handheld_html(path));
}

std::string message_page(const std::string &title, const std::string &message) {
  return page(title, "<p class=\"message\">" + shown(message) +
                         "</p>\n<p><a href=\"/\">Back to the start page</a></p>\n");
}

}  // namespace host::web

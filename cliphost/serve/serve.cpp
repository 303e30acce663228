// The server: options, the per-server token, the routes over cpp-httplib, and
// the run until a stop signal.
#include "cliphost/serve/serve.h"

#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "cliphost/options/command_options.h"
#include "cliphost/options/stop_signals.h"
#include "cliphost/serve/assets.h"
#include "cliphost/serve/form_input.h"
#include "cliphost/serve/form_view.h"
#include "cliphost/serve/guarded_server.h"
#include "cliphost/serve/pages.h"
#include "cliphost/serve/plugin_catalogue.h"
#include "cliphost/serve/posted_body.h"
#include "cliphost/serve/runs.h"
#include "cliphost/serve/task_store.h"
#include "host/task_runner.h"
#include "host/work_paths.h"
#include "platform/files.h"
#include "platform/result.h"

namespace cliphost::serve {
namespace {

// Only this computer: the pages run tasks that may read local files.
const char* const listen_address = "127.0.0.1";
// On Ctrl-C the running task has this long to finish before it is cancelled.
constexpr std::chrono::seconds stop_grace{10};
// Applied before the "upload" prefix is added, so a kept name can be up to 46 characters long.
constexpr std::size_t max_upload_name = 40;

using ServeOptions = CommandOptions;

// 256 bits from the system's random source, as hex.
std::string new_token() {
  // Eight values of 32 bits, at eight hex digits each, make a token of 64 characters.
  std::random_device source;
  const char digits[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 8; ++i) {
    unsigned value = source();
    // The highest four bits come first, so leading zeros are kept and the length is fixed:
    // 0x0A2B3C4D becomes "0a2b3c4d".
    for (int shift = 28; shift >= 0; shift -= 4) token += digits[(value >> shift) & 0xF];
  }
  return token;
}

// Compared in time that does not depend on where the texts differ.
bool same_token(const std::string& given, const std::string& token) {
  // Equal lengths are needed for given[i] below to stay in range. Returning early here tells
  // nothing about the characters, as the length is the same for each token. A missing field
  // arrives as an empty text and ends here.
  if (given.size() != token.size()) return false;
  // Collects the differing bits of all positions: 'a' against 'b' adds 0x61 ^ 0x62 = 3, and no
  // later equal pair can clear it. The loop has no early exit for that reason.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < token.size(); ++i)
    difference |= static_cast<unsigned char>(given[i] ^ token[i]);
  return difference == 0;
}

// The content type of each asset, by the end of its name.
struct AssetType {
  std::string_view ending;
  const char* type;
};
constexpr AssetType asset_types[] = {
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".svg", "image/svg+xml"},
};

// Compares the end of the name with each entry: for "app.css" the last four characters, from
// position 3, equal ".css". The size test comes first because a name shorter than the ending would
// make the start position wrap around. An asset with a new ending needs an entry in the table, or
// it is sent as plain bytes, which browsers refuse as a style sheet or script under the nosniff
// header.
const char* asset_type(std::string_view name) {
  for (const AssetType& known : asset_types)
    if (name.size() >= known.ending.size() &&
        name.substr(name.size() - known.ending.size()) == known.ending)
      return known.type;
  return "application/octet-stream";
}

// A file name for the Content-Disposition header: nothing there can break the
// quotes.
std::string header_file_name(const std::string& name) {
  // Replaces byte by byte, so the length stays the same: "my file.txt" becomes "my_file.txt". The
  // cast to unsigned char matters because isalnum is undefined for negative values, which bytes
  // above 127 can be. Dots are kept, so a caller that uses the result as a path has to deal with a
  // leading dot itself, as apply_uploads does.
  std::string safe;
  for (char character : name)
    safe += (std::isalnum(static_cast<unsigned char>(character)) || character == '.' ||
             character == '-' || character == '_')
                ? character
                : '_';
  return safe;
}

// The screen a handheld view asks for (?screen=N), 1 when it names none.
std::size_t screen_asked(const httplib::Request& request) {
  // Nine digits at most keep std::stoul from overflowing or throwing; "-1", "2x" and a ten-digit
  // number all give 1. The range is not checked here: 0 and numbers beyond the last screen are
  // passed on to handheld_page.
  std::string value = request.get_param_value("screen");
  if (value.empty() || value.size() > 9 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return 1;
  return static_cast<std::size_t>(std::stoul(value));
}

void send_html(httplib::Response& response, int status, const std::string& html) {
  response.status = status;
  response.set_content(html, "text/html; charset=utf-8");
}

void send_message(httplib::Response& response, int status, const std::string& title,
                  const std::string& message) {
  send_html(response, status, message_page(title, message));
}

// A missing field and an empty one look the same to callers. A post without an action therefore
// ends as "unknown action", and one without a token as 403.
std::string posted_value(const PostedFields& fields, const std::string& name) {
  auto found = fields.find(name);
  return found == fields.end() ? "" : found->second;
}

// Files uploaded to FILE controls are kept in a folder of their own for the
// run, and the control names the kept file. An upload beats a typed path;
// saving a task keeps paths only. `folder` is made at the first upload.
platform::Status apply_uploads(protocol::Form& form, const PostedBody& body,
                               std::shared_ptr<host::ScratchFolder>& folder) {
  // The position of the control gives the name of its upload field, so `form` must have its
  // controls in the order the page was built with.
  for (std::size_t i = 0; i < form.controls.size(); ++i) {
    if (form.controls[i].kind != protocol::ControlKind::file) continue;
    auto part = body.uploads.find(upload_field_name(i));
    // A browser sends a file control with nothing chosen as a part with an empty file name; the
    // typed path then stays.
    if (part == body.uploads.end() || part->second.file_name.empty()) continue;
    if (!folder) folder = std::make_shared<host::ScratchFolder>("cliphost-upload-");
    std::string name = header_file_name(part->second.file_name).substr(0, max_upload_name);
    // Applied after the name is reduced and cut, so that the result is neither empty nor a dot
    // name: ".profile" becomes "upload.profile" and ".." becomes "upload..".
    if (name.empty() || name[0] == '.') name = "upload" + name;
    std::string path = folder->path() + "/" + name;
    // The empty folder path has to be tested first: `path` would then be "/" plus the name, and
    // the write would go to the root folder.
    if (folder->path().empty() || !platform::write_binary_file(path, part->second.content))
      return platform::Failure{"the uploaded file " + part->second.file_name + " cannot be kept"};
    // Replaces whatever was typed in the control with the one line that names the kept file.
    form.controls[i].lines = {path};
  }
  return {};
}

// Holds all that the routes share: the plug-in catalogue, the saved tasks, the run queue, the
// output folder and the token. A post passes the Host check, the body limit and the token check
// before its handler runs; a run then goes from the form through uploads and the template check to
// the queue, and the browser is redirected to the run's page. Call install first, set_port once
// the port is bound and before listening, and stop_runs after listening has ended. The installed
// handlers keep a pointer to this object, so it must outlive the server.
class Site {
 public:
  Site(const ServeOptions& options, const HostEnvironment& environment)
      // Absolute: a build in a run thread changes the current directory while
      // other threads look plug-ins up.
      : catalogue_(options.plugin_folder_given
                       ? host::PluginFolder{host::absolute_folder(options.plugin_folder), true}
                       : host::PluginFolder{environment.program_folder, false}),
        tasks_(host::absolute_folder(options.tasks_folder)),
        output_folder_(host::absolute_folder(options.output_folder)),
        token_(new_token()) {}

  const std::string& output_folder() const { return output_folder_; }
  const std::string& tasks_folder() const { return tasks_.folder(); }
  const std::string& plugin_folder() const { return catalogue_.folder().path; }
  // Waiting runs are cancelled; the running one has stop_grace to finish.
  void stop_runs() { runs_.stop(stop_grace); }

  // The names this server answers to; any other Host header is refused, so a
  // page of another site cannot reach it through a name that points here.
  void set_port(int port) {
    for (const char* name : {"127.0.0.1", "localhost"})
      allowed_hosts_.push_back(std::string(name) + ":" + std::to_string(port));
  }

  void install(httplib::Server& server) {
    // The policy starts from 'none' and lists what the pages may load, so a new kind of content,
    // such as a font, needs its own directive. Inline scripts and styles are blocked too, which is
    // why they must come as files from /assets. "no-store" keeps browsers from storing pages that
    // carry the token.
    server.set_default_headers({
        {"Content-Security-Policy",
         "default-src 'none'; script-src 'self'; "
         "style-src 'self'; img-src 'self'; "
         "connect-src 'self'; form-action 'self'; "
         "frame-ancestors 'none'; base-uri 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"},
    });
    server.set_payload_max_length(max_request_bytes);
    // Runs before routing, so a refused request reaches no handler, whatever its path. Unhandled
    // lets httplib go on to the routes; Handled ends the request with the page written here. A
    // request without a Host header yields an empty text and is refused as well.
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
          if (std::find(allowed_hosts_.begin(), allowed_hosts_.end(),
                        request.get_header_value("Host")) != allowed_hosts_.end())
            return httplib::Server::HandlerResponse::Unhandled;
          send_message(response, 400, "Wrong address",
                       "This server answers only at http://" + allowed_hosts_.front() + "/");
          return httplib::Server::HandlerResponse::Handled;
        });
    using Request = const httplib::Request&;
    using Response = httplib::Response&;
    server.Get("/", [this](Request, Response response) { home(response); });
    server.Get("/assets/([^/]+)",
               [](Request request, Response response) { asset(request, response); });
    server.Get("/plugins/([^/]+)",
               [this](Request request, Response response) { plugin_form(request, response); });
    post(server, "/plugins/([^/]+)", &Site::plugin_post);
    server.Get("/tasks/([^/]+)",
               [this](Request request, Response response) { task_form(request, response); });
    post(server, "/tasks/([^/]+)", &Site::task_post);
    // At most nine digits, so the largest id is 999999999 and std::stoi in the run handlers can
    // neither overflow nor throw. Longer numbers match no route and end as 404. Any new run route
    // needs the same bound.
    server.Get("/runs/([0-9]{1,9})",
               [this](Request request, Response response) { run(request, response, false); });
    server.Get("/runs/([0-9]{1,9})/progress",
               [this](Request request, Response response) { run(request, response, true); });
    server.Get("/runs/([0-9]{1,9})/edit",
               [this](Request request, Response response) { edit_run(request, response); });
    post(server, "/runs/([0-9]{1,9})/cancel", &Site::cancel_run);
    server.Get("/out/([^/]+)",
               [this](Request request, Response response) { download(request, response); });
    post(server, "/out/([^/]+)", &Site::delete_output);
    // The page functions are lambdas without captures because output_page takes a plain function
    // pointer; one that captured `this` would not convert.
    server.Get("/preview/([^/]+)", [this](Request request, Response response) {
      output_page(request, response,
                  [](const std::string& file, const std::string& path, const httplib::Request&) {
                    return preview_page(file, path);
                  });
    });
    server.Get("/handheld/([^/]+)", [this](Request request, Response response) {
      output_page(
          request, response,
          [](const std::string& file, const std::string& path, const httplib::Request& asked) {
            return handheld_page(file, path, screen_asked(asked));
          });
    });
    // Called by httplib for answers with an error status. Pages already written by send_message
    // are left alone, so this fills in only the answers that have no body, such as an unmatched
    // path or a body that post could not read. A 413 is the exception and always gets the page
    // below.
    server.set_error_handler([](Request, Response response) {
      if (!response.body.empty() && response.status != 413) return;
      // Tested before 400, because a body cut off at the limit can reach this point under another
      // status; the flag alone is enough to report it as too large.
      if (response.status == 413 || request_body_cut_off())
        send_message(response, 413, "Too large",
                     "The request is larger than the limit of " +
                         std::to_string(max_request_bytes) + " bytes.");
      else if (response.status == 400)
        send_message(response, 400, "Not accepted", "The request could not be read.");
      else
        send_message(response, response.status, "Not here", "There is no such page.");
    });
  }

 private:
  using PostHandler = void (Site::*)(const httplib::Request&, const PostedBody&,
                                     httplib::Response&);

  // A form post: its body read within the limit, then its token checked.
  void post(httplib::Server& server, const char* pattern, PostHandler handler) {
    // Form routes go through here so that no handler has to check the token itself; one registered
    // directly with server.Post would skip both checks. Since the handler reads the body through a
    // ContentReader, the limit is passed to read_posted_body explicitly.
    server.Post(pattern,
                [this, handler](const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& reader) {
                  PostedBody body;
                  // Zero means that the body was read completely; other values are the HTTP status
                  // to answer with. The response body must stay empty here for the error handler
                  // to fill it.
                  if (int status = read_posted_body(request, reader, max_request_bytes, body)) {
                    response.status = status;  // the error handler writes the page
                    return;
                  }
                  if (token_given(body.fields, response)) (this->*handler)(request, body, response);
                });
  }

  // Every request that changes something carries the token of this server's
  // pages.
  bool token_given(const PostedFields& fields, httplib::Response& response) {
    // On false the 403 page is already written, so the caller just returns. The token is made anew
    // for each Site, so a page left open across a restart of the server is refused until it is
    // reloaded.
    if (same_token(posted_value(fields, "token"), token_)) return true;
    send_message(response, 403, "Refused",
                 "This request did not come from this server's own pages (its "
                 "token is missing or "
                 "out of date). Reload the page and try again.");
    return false;
  }

  // The one place that decides which files the server shows, sends or deletes; output_file relies
  // on it. Names that start with a dot are left out, as are folders and other special files. The
  // error_code forms are used so that an unreadable folder ends the list instead of throwing.
  std::vector<std::string> output_files() const {
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::directory_iterator item(output_folder_, error), end;
         !error && item != end; item.increment(error)) {
      std::string name = item->path().filename().string();
      if (name.empty() || name[0] == '.') continue;
      // symlink_status looks at the entry itself, so a link to a regular file counts as a link and
      // is skipped.
      if (item->symlink_status(error).type() == std::filesystem::file_type::regular)
        files.push_back(name);
    }
    // Directory order is unspecified; sorting gives the pages a stable list.
    std::sort(files.begin(), files.end());
    return files;
  }

  // A file of the output folder by its exact name: only plain files that lie
  // there.
  std::optional<std::string> output_file(const std::string& name) const {
    // The name is looked up in the listing and not just joined to the folder, so a text such as
    // ".." finds nothing. The folder is read anew for each request, and the answer holds only for
    // that moment: callers still have to handle a file that has gone since.
    std::vector<std::string> files = output_files();
    if (std::find(files.begin(), files.end(), name) == files.end()) return std::nullopt;
    return output_folder_ + "/" + name;
  }

  void home(httplib::Response& response) {
    HomeView view;
    // A plug-in whose info cannot be had is left out, and the rest of the page still appears.
    for (const std::string& name : catalogue_.names())
      if (std::optional<PluginInfo> info = catalogue_.info(name))
        view.plugins.push_back(std::move(*info));
    view.tasks = tasks_.list();
    view.runs = runs_.recent();
    view.output_files = output_files();
    view.output_folder = output_folder_;
    view.tasks_folder = tasks_.folder();
    send_html(response, 200, home_page(view, token_));
  }

  static void asset(const httplib::Request& request, httplib::Response& response) {
    for (const Asset& asset : assets()) {
      // Only names in the built-in list match, so no path on disk is ever formed from the request.
      if (asset.name != request.matches[1].str()) continue;
      response.set_content(std::string(asset.bytes), asset_type(asset.name));
      return;
    }
    send_message(response, 404, "Not here", "There is no such file.");
  }

  void plugin_form(const httplib::Request& request, httplib::Response& response) {
    std::optional<PluginInfo> info = catalogue_.info(request.matches[1].str());
    if (!info) return send_message(response, 404, "Not here", "There is no such plug-in.");
    send_html(response, 200, plugin_page(*info, token_));
  }

  // Shared end of both ways to start a run, from a plug-in's form and from a saved task.
  // `task_name` is empty for the former. The form and the upload folder are handed over to the
  // queue, so the caller must not use them afterwards.
  void start_run(const PluginInfo& plugin, protocol::Form form, const std::string& task_name,
                 bool reader, std::shared_ptr<host::ScratchFolder> uploads,
                 httplib::Response& response) {
    host::Task task;
    task.plugin_name = plugin.name;
    task.plugin_program = plugin.program;
    task.form = std::move(form);
    task.output_folder = output_folder_;
    // A saved task can still ask for the reader view when its plug-in does not offer one; the wish
    // is then dropped.
    task.pages.reader = reader && plugin.reader_view;
    // The folder goes along with the run because the form names files in it and the run may begin
    // long after this request has ended.
    RunStart started = runs_.start(std::move(task), task_name, std::move(uploads));
    // Id 0 means refused, and nothing was queued: 429 when too many runs wait, 503 when the queue
    // is stopped or has no thread.
    if (started.id == 0)
      return send_message(response, started.status,
                          started.status == 429 ? "Too many runs waiting" : "Not started",
                          started.problem);
    // With 303 the browser fetches the run's page with GET, so reloading that page does not start
    // a second run.
    response.set_redirect("/runs/" + std::to_string(started.id), 303);
  }

  // The field that still holds its template hint, if any: the run is refused
  // beside it.
  std::optional<host::TemplateLeft> unfilled(const PluginInfo& plugin,
                                             const protocol::Form& form) const {
    // Compares with the plug-in's current form, so `form` must already hold the posted values and
    // uploads. A plug-in without a form has no hints to compare with and passes.
    return plugin.form ? host::template_left(*plugin.form, form) : std::nullopt;
  }

  void plugin_post(const httplib::Request& request, const PostedBody& body,
                   httplib::Response& response) {
    std::optional<PluginInfo> info = catalogue_.info(request.matches[1].str());
    if (!info || !info->form)
      return send_message(response, 404, "Not here", "There is no such plug-in.");
    // A copy, because the untouched form in `info` is still needed by the template check.
    protocol::Form form = *info->form;
    const PostedFields& fields = body.fields;
    // Done before the action is looked at, so values that do not fit refuse a save as well as a
    // run.
    if (platform::Status applied = apply_posted_values(form, fields); !applied)
      return send_message(response, 400, "Not accepted", applied.message());
    std::string action = posted_value(fields, "action");
    bool reader = posted_value(fields, "reader_view") == "1";
    if (action == "run") {
      std::shared_ptr<host::ScratchFolder> uploads;
      // Uploads have to come before the template check: an upload replaces the line in a file
      // control that might still hold the hint.
      if (platform::Status kept = apply_uploads(form, body, uploads); !kept)
        return send_message(response, 500, "Not started", kept.message());
      // Answers with the same form, filled with what was posted and with the message beside the
      // control at `index`, so nothing typed is lost.
      if (std::optional<host::TemplateLeft> left = unfilled(*info, form))
        return send_html(response, 400,
                         plugin_page(*info, token_, &form, {{left->index, left->message}}));
      return start_run(*info, std::move(form), "", reader, std::move(uploads), response);
    }
    if (action != "save") return send_message(response, 400, "Not accepted", "unknown action");
    // Uploads are not applied on this path, so the task keeps the path as it was typed. The fourth
    // argument is false for this new task; task_post passes true when it saves one it has loaded.
    platform::Result<std::string> file =
        tasks_.save(posted_value(fields, "task_name"), info->name, form, false, reader);
    if (!file) return send_message(response, 400, "Not saved", file.message());
    // The address uses the name that save returned, which need not equal the posted task name;
    // url_segment encodes it for the path.
    response.set_redirect("/tasks/" + url_segment(*file) + "?saved=1", 303);
  }

  void task_form(const httplib::Request& request, httplib::Response& response) {
    std::optional<SavedTask> task = tasks_.load(request.matches[1].str());
    if (!task) return send_message(response, 404, "Not here", "There is no such task.");
    // The plug-in may be gone from the folder; the page is then built with a null pointer, so the
    // task can still be seen.
    std::optional<PluginInfo> info = catalogue_.info(task->plugin);
    send_html(response, 200,
              task_page(*task, info ? &*info : nullptr, token_, request.has_param("saved")));
  }

  void task_post(const httplib::Request& request, const PostedBody& body,
                 httplib::Response& response) {
    std::optional<SavedTask> task = tasks_.load(request.matches[1].str());
    if (!task) return send_message(response, 404, "Not here", "There is no such task.");
    const PostedFields& fields = body.fields;
    std::string action = posted_value(fields, "action");
    // Handled before the posted values and the plug-in are looked at, so a task can be deleted
    // even when its form no longer fits or its plug-in is gone.
    if (action == "delete") {
      if (platform::Status removed = tasks_.remove(task->file); !removed)
        return send_message(response, 500, "Not deleted", removed.message());
      return response.set_redirect("/", 303);
    }
    protocol::Form form = task->form;
    // Without posted values the saved form is used as it is. This must be known before applying
    // them, since a bare button's post would otherwise be read as a form with missing fields.
    bool posted = has_posted_values(fields);
    if (posted) {
      if (platform::Status applied = apply_posted_values(form, fields); !applied)
        return send_message(response, 400, "Not accepted", applied.message());
    }
    // The task page posts its box; a bare Run button (the home page's) keeps the saved choice.
    bool reader = posted ? posted_value(fields, "reader_view") == "1" : task->reader;
    if (action == "save") {
      // Needs no look-up in the catalogue, so a task can be saved while its plug-in is absent.
      platform::Result<std::string> file =
          tasks_.save(task->name, task->plugin, form, true, reader);
      if (!file) return send_message(response, 500, "Not saved", file.message());
      return response.set_redirect("/tasks/" + url_segment(*file) + "?saved=1", 303);
    }
    if (action != "run") return send_message(response, 400, "Not accepted", "unknown action");
    // Unlike plugin_post, this does not require the plug-in to have a form of its own, because the
    // values come from the task's form.
    std::optional<PluginInfo> info = catalogue_.info(task->plugin);
    if (!info)
      return send_message(response, 404, "Not here",
                          "The plug-in " + task->plugin + " is not in the plug-in folder.");
    std::shared_ptr<host::ScratchFolder> uploads;
    if (platform::Status kept = apply_uploads(form, body, uploads); !kept)
      return send_message(response, 500, "Not started", kept.message());
    if (std::optional<host::TemplateLeft> left = unfilled(*info, form)) {
      // Only the copy in memory is changed, so that the page shows the posted values; the stored
      // task stays as it was.
      task->form = form;
      return send_html(response, 400,
                       task_page(*task, &*info, token_, false, {{left->index, left->message}}));
    }
    start_run(*info, std::move(form), task->name, reader, std::move(uploads), response);
  }

  // Serves two routes: the page and, when `progress` is true, the same run as JSON. Both work on
  // the view that find returned.
  void run(const httplib::Request& request, httplib::Response& response, bool progress) {
    std::optional<RunView> run = runs_.find(std::stoi(request.matches[1].str()));
    if (!run) return send_message(response, 404, "Not here", "There is no such run.");
    if (progress) return response.set_content(run_progress_json(*run), "application/json");
    send_html(response, 200, run_page(*run, output_folder_, token_));
  }

  // The plug-in's form with the values the run had, to change and run again.
  void edit_run(const httplib::Request& request, httplib::Response& response) {
    std::optional<RunView> run = runs_.find(std::stoi(request.matches[1].str()));
    if (!run) return send_message(response, 404, "Not here", "There is no such run.");
    std::optional<PluginInfo> info = catalogue_.info(run->plugin);
    if (!info || !info->form)
      return send_message(response, 404, "Not here",
                          "The plug-in " + run->plugin + " is not in the plug-in folder.");
    // Values belong to controls by position. With a run of three controls and a plug-in that now
    // has four they no longer line up, so the plug-in's own form is shown instead.
    if (run->form.controls.size() != info->form->controls.size())
      run->form = *info->form;  // the plug-in changed
    send_html(response, 200, plugin_page(*info, token_, &run->form));
  }

  void cancel_run(const httplib::Request& request, const PostedBody&, httplib::Response& response) {
    int id = std::stoi(request.matches[1].str());
    // Looked up first so that an unknown id gives 404; the result of cancel alone is false for a
    // finished run too.
    if (!runs_.find(id)) return send_message(response, 404, "Not here", "There is no such run.");
    runs_.cancel(id);  // (one that is over already stays as it ended)
    response.set_redirect("/runs/" + std::to_string(id), 303);
  }

  // Only a plain file directly in the output folder, by its exact name; a
  // symbolic link there is neither followed nor removed.
  void delete_output(const httplib::Request& request, const PostedBody& body,
                     httplib::Response& response) {
    // Checked before the file is looked up, so a post to this address without the delete action
    // changes nothing.
    if (posted_value(body.fields, "action") != "delete")
      return send_message(response, 400, "Not accepted", "unknown action");
    std::string name = request.matches[1].str();
    std::optional<std::string> path = output_file(name);
    if (!path)
      return send_message(response, 404, "Not here", "There is no such file in the output folder.");
    std::error_code error;
    if (!std::filesystem::remove(*path, error))
      return send_message(response, 500, "Not deleted",
                          name + " cannot be deleted: " + error.message());
    response.set_redirect("/#output", 303);
  }

  // Streamed from the open file a piece at a time, so that slow readers of a large file
  // hold a piece each and not the file.
  void download(const httplib::Request& request, httplib::Response& response) {
    std::string name = request.matches[1].str();
    std::optional<std::string> path = output_file(name);
    std::shared_ptr<std::FILE> file;
    if (path)
      file = std::shared_ptr<std::FILE>(platform::open_regular_file(*path).release(), std::fclose);
    // Taken from the open file and not from its path, so the size belongs to the very file that is
    // streamed, even if the name is given to another one meanwhile.
    struct stat status;
    if (!file || ::fstat(::fileno(file.get()), &status) != 0)
      return send_message(response, 404, "Not here", "There is no such file in the output folder.");
    response.set_header("Content-Disposition",
                        "attachment; filename=\"" + header_file_name(name) + "\"");
    // The provider runs after this method has returned. Its copy of `file` keeps the stream open
    // until httplib drops the provider, and the last copy closes it. The size given here becomes
    // the announced length.
    response.set_content_provider(
        static_cast<std::size_t>(status.st_size), "application/octet-stream",
        [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          char piece[65536];
          // Each call seeks first, because `offset` says where the piece starts and a request for
          // a range need not start at 0. A file of 150000 bytes read from the start goes out as
          // 65536, 65536 and 18928 bytes.
          if (std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0) return false;
          std::size_t got = std::fread(piece, 1, std::min(length, sizeof piece), file.get());
          // False ends the transfer. It covers a reader that has gone away and a file that became
          // shorter than announced, where a read of 0 bytes would otherwise repeat without end.
          return got > 0 && sink.write(piece, got);
        });
  }

  // A page that shows a file of the output folder (the preview, the handheld view).
  void output_page(const httplib::Request& request, httplib::Response& response,
                   std::string (*page)(const std::string& file, const std::string& path,
                                       const httplib::Request& asked)) {
    // The page function is called only with a path that output_file found, so it does not have to
    // check the name again.
    std::string name = request.matches[1].str();
    std::optional<std::string> path = output_file(name);
    if (!path)
      return send_message(response, 404, "Not here", "There is no such file in the output folder.");
    send_html(response, 200, page(name, *path, request));
  }

  PluginCatalogue catalogue_;
  TaskStore tasks_;
  Runs runs_;
  std::string output_folder_;
  // Set once in the constructor and only read afterwards, so request threads share it without a
  // lock.
  std::string token_;
  // Filled by set_port before listening starts and only read from then on, also without a lock.
  // Adding names while requests are served would need one.
  std::vector<std::string> allowed_hosts_;
};

// SO_REUSEADDR only: a port another server holds is reported, never shared.
void plain_socket_options(int socket) {
  // Replaces httplib's default options, which can set SO_REUSEPORT and so let two servers bind the
  // same port. SO_REUSEADDR lets a restarted server take its port again while old connections are
  // still in TIME_WAIT.
  int yes = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

// The order of the steps matters: options, folders, routes, bind, allowed hosts, listen, then the
// end of the runs. Each failure before listening is reported on `err` and returned as an exit
// code, with nothing served yet.
int serve_command(const std::vector<std::string>& arguments, const HostEnvironment& environment,
                  std::ostream& out, std::ostream& err) {
  ServeOptions options;
  if (!parse_command_options(arguments, for_serve, options, err)) {
    err << serve_usage_text;
    return exit_usage;
  }
  // Declared before the server and so destroyed after it, because the server's handlers point into
  // it.
  Site site(options, environment);
  if (!host::make_folder(site.tasks_folder(), "cliphost serve", err) ||
      !host::make_folder(site.output_folder(), "cliphost serve", err))
    return host::task_failed;
  GuardedServer server;
  // Must be set before binding, when httplib creates the socket.
  server.set_socket_options(plain_socket_options);
  site.install(server);
  // Cleared so that a failed bind that sets no errno is reported with the general text and not
  // with an older error.
  errno = 0;
  int port = options.port;
  // Port 0 asks the system for a free port, and `port` then takes the number it chose; a failure
  // gives a negative number. A given port is bound as it is.
  bool bound = port == 0 ? (port = server.bind_to_any_port(listen_address)) > 0
                         : server.bind_to_port(listen_address, port);
  if (!bound) {
    // Saved before anything is written, since output can change errno. The message prints
    // options.port because `port` may hold the failure value by now.
    int reason = errno;
    err << "cliphost serve: cannot listen on " << listen_address << ":" << options.port << ": "
        << (reason ? std::strerror(reason) : "the address cannot be bound")
        << (reason == EADDRINUSE ? " (another program uses the port; choose "
                                   "another with --port N)"
                                 : "")
        << "\n";
    return host::task_failed;
  }
  // Only now is the real port known, and no request has been handled yet, so the list of hosts is
  // complete before it is first read.
  site.set_port(port);
  out << "cliphost: serving http://" << listen_address << ":" << port << "/\n"
      << "  plug-ins from " << site.plugin_folder() << "\n  tasks in " << site.tasks_folder()
      << "\n  output to " << site.output_folder() << "\nPress Ctrl-C to stop.\n"
      << std::flush;
  {
    // The block limits the signal handling to the time of listening; `server` is still alive when
    // `stop` is destroyed.
    StopSignals stop([&server] { server.stop(); });
    // Blocks here until the signal callback stops the server.
    server.listen_after_bind();
  }
  // Comes after listening has ended, so that no request can queue another run while the last one
  // uses up its grace time.
  site.stop_runs();
  out << "cliphost: stopped\n" << std::flush;
  return 0;
}

}  // namespace cliphost::serve

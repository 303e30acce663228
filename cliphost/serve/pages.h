// The pages of cliphost serve, as HTML. Every text from plug-ins, tasks, runs
// and requests is escaped here; the request handling lies in serve.cpp.
#pragma once
#include <string>
#include <vector>

#include "cliphost/serve/form_view.h"
#include "cliphost/serve/plugin_catalogue.h"
#include "cliphost/serve/runs.h"
#include "cliphost/serve/task_store.h"

namespace cliphost::serve {

// A path segment for a link: letters, digits and "-._~" stay, every other byte
// "%XX".
std::string url_segment(std::string_view text);

struct HomeView {
  std::vector<PluginInfo> plugins;
  std::vector<SavedTask> tasks;
  std::vector<RunView> runs;
  std::vector<std::string> output_files;  // names in the output folder
  std::string output_folder;
  std::string tasks_folder;
};

// `token` goes into every form that changes something.
std::string home_page(const HomeView& view, const std::string& token);
// "2026-12-21 14:05:09", local time.
std::string start_time_text(std::time_t time);
// A new task of a plug-in: its form with Run and Save. `values` fills it in
// instead of the plug-in's own values (a run edited to be tried again, a form
// sent back), with `notes` beside fields that need another value.
std::string plugin_page(const PluginInfo& plugin, const std::string& token,
                        const protocol::Form* values = nullptr, const FieldNotes& notes = {});
// A saved task: its form with its values, with Run, Save and Delete.
std::string task_page(const SavedTask& task, const PluginInfo* plugin, const std::string& token,
                      bool saved, const FieldNotes& notes = {});

// A run page previews this many databases; the others are listed as links, so
// the page stays small however many a run writes.
inline constexpr std::size_t inline_previews = 20;
// A run: while it goes, its progress (kept up to date by the page's script) and
// Cancel; a failed run its cause first and "edit and retry"; once over, the
// files it wrote with their downloads, previews and handheld views.
std::string run_page(const RunView& run, const std::string& output_folder,
                     const std::string& token);
// The progress of a run for the page's script: {"state", "progress", "round",
// "pages_done", "pages_failed", "pages_total", "bytes", "bytes_total", "elapsed",
// "steps": [{"class", "text"}...]}.
std::string run_progress_json(const RunView& run);
std::string preview_page(const std::string& file, const std::string& path);
// A database as the handheld shows it, a doc at `screen` (see handheld.h).
std::string handheld_page(const std::string& file, const std::string& path, std::size_t screen);
// A short page saying what went wrong (or what was done), with a way back.
std::string message_page(const std::string& title, const std::string& message);

}  // namespace cliphost::serve

// The pages of cliphost serve, as HTML. Every text from plug-ins, tasks, runs and
// requests is escaped here; the request handling lies in serve.cpp.
#pragma once
#include <string>
#include <vector>

#include "host/web/plugin_catalogue.h"
#include "host/web/runs.h"
#include "host/web/task_store.h"

namespace host::web {

// A path segment for a link: letters, digits and "-._~" stay, every other byte "%XX".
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
// A new task of a plug-in: its form with Run and Save.
std::string plugin_page(const PluginInfo& plugin, const std::string& token);
// A saved task: its form with its values, with Run, Save and Delete.
std::string task_page(const SavedTask& task, const PluginInfo* plugin, const std::string& token,
                      bool saved);
// A run: its progress (kept up to date by the page's script), and once it is over the
// files it wrote with their downloads and previews.
std::string run_page(const RunView& run, const std::string& output_folder);
// The progress of a run for the page's script: {"state": ..., "progress": ...}.
std::string run_progress_json(const RunView& run);
std::string preview_page(const std::string& file, const std::string& path);
// A short page saying what went wrong (or what was done), with a way back.
std::string message_page(const std::string& title, const std::string& message);

}  // namespace host::web

// Anchors the plug-in library while its parts are being written.
namespace plugin {
int plugin_common_version() { return 1; }
}  // namespace plugin

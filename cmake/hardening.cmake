# The hardening Debian builds its packages with, for every build that is not sanitized:
# position-independent programs, a stack protector, checked string and memory calls, and
# read-only relocations bound at start-up. (The sanitizers check more than fortified calls
# do, and their interceptors would miss the fortified variants, so sanitized builds go
# without.)

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)

add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Wformat-security)
# Fortified calls need optimisation; a Debug build (-O0) goes without them.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(-Wl,-z,relro -Wl,-z,now)

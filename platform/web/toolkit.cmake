# The web backend: a static site for any browser, made with Debian's
# Emscripten (the web presets give its toolchain file).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "The web backend builds for the browser: configure with the "
                      "web preset, whose toolchain file is Emscripten's.")
endif()

# Small beats fast in a page that is downloaded; nothing in it throws.
# Optimised as one whole at the link, where every virtual call that has one
# implementation in the program (the Form's calls of its surface) is made a
# direct one: Asyncify then instruments only the calls that can wait.
add_compile_options(-Oz -fno-exceptions -flto -fwhole-program-vtables
                    -fvisibility=hidden)
add_link_options(-flto -fwhole-program-vtables)

# emcc's JavaScript optimiser, run as every program is linked, needs
# Debian's JavaScript modules, which a Node that is not Debian's own does
# not look for.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK
             "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
# The build runs the page writer under Node, which must not fetch its wasm.
find_program(JADWAL_NODE NAMES node nodejs REQUIRED)
set(JADWAL_NODE_RUN ${JADWAL_NODE} --no-experimental-fetch)

# jadwal_link_options(target): Emscripten's defaults serve; the runtime
# brings its own (platform/web/CMakeLists.txt).
function(jadwal_link_options target)
endfunction()

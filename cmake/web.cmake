# The browser build: the program as WebAssembly with its page, a static site
# in the build tree (scripts/build-web.sh). Emscripten builds the same
# libraries as the native build; the platform's child programs and PNG files
# give way to the browser front end in src/platform/web. The fonts, the code
# tables and the document template come from a native build tree
# (MODAON_HOST_BUILD), since their generators run on the build machine.
include(GNUInstallDirs)
set(MODAON_HOST_BUILD "" CACHE PATH "A native build tree with the generated fonts/ and data/")
set(host_fonts ${MODAON_HOST_BUILD}/fonts)
set(MODAON_CODE_TABLE_SOURCE ${MODAON_HOST_BUILD}/codec/code_table_data.cpp)
foreach(generated ${host_fonts}/font_data.cpp ${MODAON_CODE_TABLE_SOURCE} ${MODAON_HOST_BUILD}/data/hwp.dat)
  if(NOT EXISTS ${generated})
    message(FATAL_ERROR "MODAON_HOST_BUILD (${MODAON_HOST_BUILD}) has no ${generated}: build the "
                        "targets modaon_font_files, modaon_code_table_source and modaon_hwp_template there")
  endif()
endforeach()
add_custom_target(modaon_code_table_source)
set(MODAON_SDL OFF)
set(MODAON_TESTS OFF)
set(MODAON_BUILD_TREE_DATA OFF CACHE BOOL "" FORCE)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(MODAON_WEB_EXCLUDED_PLATFORM "/platform/child\\.cpp$|/platform/headless/png_file\\.cpp$")

add_library(modaon_fonts STATIC ${host_fonts}/font_data.cpp)
target_include_directories(modaon_fonts PUBLIC ${PROJECT_SOURCE_DIR}/src)
add_subdirectory(src)

set(web_dir ${PROJECT_SOURCE_DIR}/src/platform/web)
add_library(modaon_web STATIC ${web_dir}/web_frontend.cpp ${web_dir}/web_keys.cpp
                              ${web_dir}/web_child.cpp)
target_link_libraries(modaon_web PUBLIC modaon_platform)
# The document viewer's page and the print preview's reader, from their own
# sources.
add_library(modaon_web_viewers STATIC
  ${PROJECT_SOURCE_DIR}/tools/hwpview/hwp_reader.cpp ${PROJECT_SOURCE_DIR}/tools/hwpview/html_page.cpp
  ${PROJECT_SOURCE_DIR}/tools/print/print_stream.cpp)
target_include_directories(modaon_web_viewers PUBLIC
  ${PROJECT_SOURCE_DIR}/tools/hwpview ${PROJECT_SOURCE_DIR}/tools/print)
target_link_libraries(modaon_web_viewers PUBLIC modaon_platform)

add_executable(modaon src/main_web.cpp)
# The link runs emscripten's JavaScript optimiser, which finds Debian's
# acorn through NODE_PATH, also when the build is run by hand.
set_target_properties(modaon PROPERTIES
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
target_link_libraries(modaon PRIVATE modaon_core modaon_web modaon_web_viewers)
set_target_properties(modaon PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(web_link_options
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  "-sASYNCIFY_IMPORTS=['modaon_wait']"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=8MB
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_modaon_print_pages']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
  --js-library ${web_dir}/web_library.js --pre-js ${web_dir}/web_setup.js)
target_link_options(modaon PRIVATE ${web_link_options})
set_property(TARGET modaon APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/web_library.js ${web_dir}/web_setup.js)

# The site: the page, its script and style, the printer fonts and hwp.dat.
set(site_files
  ${web_dir}/page/index.html ${web_dir}/page/page.js ${web_dir}/page/page.css
  ${host_fonts}/ASCII.PFT ${host_fonts}/HANGUL.PFT ${host_fonts}/ASCII.LFT ${host_fonts}/HANGUL.LFT
  ${MODAON_HOST_BUILD}/data/hwp.dat)
set(site_copies "")
foreach(file ${site_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${PROJECT_BINARY_DIR}/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND site_copies ${PROJECT_BINARY_DIR}/${name})
endforeach()
add_custom_target(modaon_site ALL DEPENDS ${site_copies})

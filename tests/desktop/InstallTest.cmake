# Installs the build into a fresh prefix, as the README's "Install" section does into ~/.local, and
# checks what a user gets there: every file the README names, a manifest that its removal command
# can read whole, a program that starts, and metadata that a software centre takes together with
# the desktop entry beside it.
# cmake -DBUILD_DIR=<build> -DPROGRAM_DIR=<folder of the built program> -DPREFIX=<new folder>
#   -DAPPSTREAMCLI=<appstreamcli> -DBUILD_DATE=<yyyy-MM-dd HH:mm:ss> -P InstallTest.cmake

cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
  string(APPEND failures "\n  ${text}")
endmacro()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(expected bin/pactilo share/applications/org.pactilo.Pactilo.desktop
  share/metainfo/org.pactilo.Pactilo.metainfo.xml)
foreach(size 16 24 32 48 64 128 256 1024)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/org.pactilo.Pactilo.png)
endforeach()
# The modules sit beside the program in a build tree; each one goes to lib/pactilo.
file(GLOB modules RELATIVE "${PROGRAM_DIR}" "${PROGRAM_DIR}/*.so")
if(NOT modules)
  fail("no module beside the built program in ${PROGRAM_DIR}")
endif()
foreach(module IN LISTS modules)
  list(APPEND expected lib/pactilo/${module})
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}" OR IS_DIRECTORY "${PREFIX}/${file}")
    fail("not installed: ${file}")
  endif()
endforeach()

# The removal reads the manifest: it must name every file the install wrote.
file(GLOB_RECURSE installed LIST_DIRECTORIES false "${PREFIX}/*")
file(STRINGS "${BUILD_DIR}/install_manifest.txt" manifest)
foreach(file IN LISTS installed)
  if(NOT file IN_LIST manifest)
    fail("installed but not in install_manifest.txt: ${file}")
  endif()
endforeach()
foreach(file IN LISTS manifest)
  if(NOT file IN_LIST installed)
    fail("in install_manifest.txt but not installed: ${file}")
  endif()
endforeach()

# The installed program runs, and the metadata's newest release is its version, dated on the day
# it was built.
execute_process(COMMAND "${PREFIX}/bin/pactilo" --version RESULT_VARIABLE result
  OUTPUT_VARIABLE version ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
set(program_version "")
if(result EQUAL 0 AND version MATCHES "^Pactilo ([^ ]+)$")
  set(program_version "${CMAKE_MATCH_1}")
else()
  fail("the installed program's --version ended with ${result}: '${version}' ${errors}")
endif()
set(metainfo "")
if(EXISTS "${PREFIX}/share/metainfo/org.pactilo.Pactilo.metainfo.xml")
  file(READ "${PREFIX}/share/metainfo/org.pactilo.Pactilo.metainfo.xml" metainfo)
endif()
string(REGEX MATCH "<release version=\"([^\"]*)\" date=\"([^\"]*)\"" _ "${metainfo}")
string(SUBSTRING "${BUILD_DATE}" 0 10 build_day)
if(NOT CMAKE_MATCH_1 STREQUAL program_version OR NOT CMAKE_MATCH_2 STREQUAL build_day)
  fail("newest release in the metadata is '${CMAKE_MATCH_1}' of '${CMAKE_MATCH_2}', the program "
    "is '${program_version}' of '${build_day}'")
endif()

# The launchable desktop id must name the desktop entry installed beside the metadata.
execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("appstreamcli validate-tree (${result}):\n${output}")
endif()

if(failures)
  message(FATAL_ERROR "The install into ${PREFIX} is not as the README says:${failures}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "Installed into ${PREFIX} as the README says")

# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack: adds the dependency on the libmpv that the player loads at
# run time, as dpkg-shlibdeps finds it for a probe linked to it.
include(${CPACK_ZENDREL_OPTIONS})
if(NOT EXISTS "${ZENDREL_MPV_PROBE}")
    message(FATAL_ERROR "Build zendrel_mpv_probe before packaging: ${ZENDREL_MPV_PROBE}")
endif()
# dpkg-shlibdeps wants to run in a source package's tree.
set(zendrel_probe_tree ${CPACK_TOPLEVEL_DIRECTORY}/mpv-probe)
file(MAKE_DIRECTORY ${zendrel_probe_tree}/debian)
file(WRITE ${zendrel_probe_tree}/debian/control "")
execute_process(COMMAND dpkg-shlibdeps -O "${ZENDREL_MPV_PROBE}" WORKING_DIRECTORY ${zendrel_probe_tree}
                OUTPUT_VARIABLE zendrel_probe_depends OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_VARIABLE zendrel_probe_errors RESULT_VARIABLE zendrel_probe_result)
# It warns that the probe is not in a package's tree, which is true and does not matter.
if(NOT zendrel_probe_result EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps on the libmpv probe: ${zendrel_probe_errors}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" zendrel_probe_depends "${zendrel_probe_depends}")
if(NOT zendrel_probe_depends MATCHES "libmpv")
    message(FATAL_ERROR "No libmpv package found for the player: ${zendrel_probe_depends}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${zendrel_probe_depends}")

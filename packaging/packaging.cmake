# Install rules and the Debian package.
#
# `cmake --install BUILD [--prefix DIR]` (and `make install`) installs the
# default components, Runtime and Manual:
#   bin/hd61dis
#   share/man/man1/hd61dis.1
#   share/bash-completion/completions/hd61dis
#   share/doc/hd61dis/README.md and share/doc/hd61dis/examples/
# The Debian package (`make package`, CPack) holds Runtime and the Debian
# component instead of Manual: the manual page compressed, the changelog and
# the copyright file, as Debian's policy asks.
include(GNUInstallDirs)

# The hardening Debian asks of a packaged binary: checked string and memory
# functions, and relocations bound and made read-only at start-up.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT HD61_FUZZ AND NOT HD61_SANITIZE)
  target_compile_options(hd61 PRIVATE -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  target_compile_options(hd61dis PRIVATE -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  target_link_options(hd61dis PRIVATE -Wl,-z,relro,-z,now)
endif()

set(HD61_BASH_COMPLETION_DIR "${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions"
    CACHE STRING "Folder of the bash completion script, relative to the prefix")

install(TARGETS hd61dis RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/hd61dis.bash-completion
        DESTINATION ${HD61_BASH_COMPLETION_DIR} RENAME hd61dis COMPONENT Runtime)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Runtime)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        COMPONENT Runtime)
install(FILES ${CMAKE_SOURCE_DIR}/doc/hd61dis.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT Manual)

# The compressed files of the package: gzip -n leaves out the name and time,
# so the same sources give the same bytes.
set(HD61_DEB_DIR ${CMAKE_BINARY_DIR}/deb)
set(HD61_DEB_FILES ${HD61_DEB_DIR}/hd61dis.1.gz ${HD61_DEB_DIR}/changelog.gz)
foreach(pair "doc/hd61dis.1|hd61dis.1.gz" "packaging/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 input)
  list(GET pair 1 output)
  add_custom_command(OUTPUT ${HD61_DEB_DIR}/${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HD61_DEB_DIR}
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${CMAKE_SOURCE_DIR}/${input} ${HD61_DEB_DIR}/${output}
    DEPENDS ${CMAKE_SOURCE_DIR}/${input}
    COMMENT "Compressing ${input}"
    VERBATIM)
endforeach()
add_custom_target(hd61_deb_files ALL DEPENDS ${HD61_DEB_FILES})

# CPack strips the binary; the compilers' version notes go too. Runtime is
# installed before this component, so the binary is in place.
install(CODE "
  set(binary \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/hd61dis\")
  if(EXISTS \"\${binary}\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${binary}\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"objcopy failed on \${binary}\")
    endif()
  endif()" COMPONENT Debian EXCLUDE_FROM_ALL)
install(FILES ${HD61_DEB_DIR}/hd61dis.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT Debian EXCLUDE_FROM_ALL)
install(FILES ${HD61_DEB_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Debian EXCLUDE_FROM_ALL)

set(HD61_PACKAGE_MAINTAINER "hd61dis maintainers <hd61dis@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${HD61_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disassembler and image converter for HD61700 machine code")
set(CPACK_PACKAGE_DESCRIPTION
    "hd61dis disassembles machine code of the HD61700 processor into a listing\n"
    "or an assembler source file, with labels for jump, call and data targets\n"
    "and with the names and data areas of an optional symbol file. It also\n"
    "converts machine-code images between raw binary, PBF, BASIC DATA lines,\n"
    "quick-loader DATA lines, PJ HEX, Intel HEX, text dumps, one-bit BMP\n"
    "pictures and C source.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Runtime;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Debian;/")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HD61_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)

if(HD61_TESTS)
  # `cmake --install` of this build puts exactly the listed files in place.
  add_test(NAME install_file_list
           COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/check_install.sh cmake ${CMAKE_BINARY_DIR})
  set_tests_properties(install_file_list PROPERTIES ENVIRONMENT "CMAKE=${CMAKE_COMMAND}")
endif()

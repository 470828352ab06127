# tests of this group of dialogs: employee information, settings, about box
rv_add_test(tst_frmuserinfo GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmuserinfo.cpp)
rv_add_test(tst_frmsettings GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmsettings.cpp)
rv_add_test(tst_frmabout GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_frmabout.cpp)
# The version the about box shows must be the one the project is built as.
target_compile_definitions(tst_frmabout PRIVATE RV_PROJECT_VERSION="${PROJECT_VERSION}")

# Installing puts the program, its menu entry and its icons where the desktop looks for them.
set(rv_install_check [=[
set -e
prefix=$1
rm -rf "$prefix"
"$2" --install "$3" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/rallo-vimsa"
test -f "$prefix/share/applications/rallo-vimsa.desktop"
for size in 32 48 64 128 256; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/rallo-vimsa.png"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/rallo-vimsa.desktop"
fi
rm -rf "$prefix"
]=])
add_test(NAME tst_install COMMAND sh -c "${rv_install_check}" sh
  ${CMAKE_CURRENT_BINARY_DIR}/install-check ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})

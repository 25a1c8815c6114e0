#!/usr/bin/env bash
# Installs the build into a staging folder and checks what lands there with the tools a
# desktop and Debian use: the file list, the desktop entry, the AppStream data, the file
# types, the icons' sizes and the installed programs.
# usage: check_install.sh BUILD_DIR STAGE_DIR
set -euo pipefail
build=$1
stage=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
share=$stage/usr/share

expected=$(
    cat <<'LIST'
usr/bin/qbxgen
usr/bin/qbxreport
usr/bin/qbxview
usr/share/applications/qbxview.desktop
usr/share/doc/qbxview/changelog.gz
usr/share/doc/qbxview/copyright
usr/share/icons/hicolor/128x128/apps/qbxview.png
usr/share/icons/hicolor/16x16/apps/qbxview.png
usr/share/icons/hicolor/22x22/apps/qbxview.png
usr/share/icons/hicolor/24x24/apps/qbxview.png
usr/share/icons/hicolor/256x256/apps/qbxview.png
usr/share/icons/hicolor/32x32/apps/qbxview.png
usr/share/icons/hicolor/48x48/apps/qbxview.png
usr/share/icons/hicolor/64x64/apps/qbxview.png
usr/share/icons/hicolor/scalable/apps/qbxview.svg
usr/share/man/man1/qbxgen.1.gz
usr/share/man/man1/qbxreport.1.gz
usr/share/man/man1/qbxview.1.gz
usr/share/metainfo/org.qbxview.qbxview.metainfo.xml
usr/share/mime/packages/qbxview.xml
LIST
)
actual=$(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual") || true)"

# desktop-file-validate fails only on errors; a warning is a fault here too.
desktop=$share/applications/qbxview.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
if grep -E 'error:|warning:' <<<"$out"; then fail "desktop-file-validate complains"; fi
grep -qx 'Exec=qbxview %f' "$desktop" || fail "Exec line"

appstreamcli validate --no-net "$share/metainfo/org.qbxview.qbxview.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$share/metainfo/org.qbxview.qbxview.metainfo.xml" ||
    fail "appstreamcli validate"

mime=$share/mime/packages/qbxview.xml
xmllint --noout "$mime" || fail "xmllint $mime"
# The database a desktop builds from it: the exact globs, case-sensitive (":cs"; the line
# without flags is the tool's own copy for older readers), one type each; and every type the
# desktop entry and AppStream name is defined.
update-mime-database "$share/mime" >/dev/null 2>&1
globs=$(grep -v '^#' "$share/mime/globs2" | LC_ALL=C sort)
want=$(for mode in H O V; do
    type=application/x-qbx-results-${mode,}
    printf '50:%s:*.da%s\n50:%s:*.da%s:cs\n' "$type" "$mode" "$type" "$mode"
done)
[ "$globs" = "$want" ] || fail "globs2: $globs"
for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' ') \
    $(sed -n 's|.*<mediatype>\(.*\)</mediatype>.*|\1|p' "$share/metainfo/"*.xml); do
    [ -f "$share/mime/${type}.xml" ] || fail "type $type is not defined"
done
grep -q 'xml:lang="pl">Wyniki QBX, tryb V<' "$share/mime/application/x-qbx-results-v.xml" ||
    fail "Polish name of mode V"

for png in "$share"/icons/hicolor/*x*/apps/qbxview.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(identify -format '%wx%h' "$png")" = "$folder" ] || fail "$png is not $folder"
done

# The installed programs start; their libraries are the system's.
"$stage/usr/bin/qbxreport" --help >/dev/null || fail "qbxreport --help"
"$stage/usr/bin/qbxgen" --help >/dev/null || fail "qbxgen --help"
for page in "$share"/man/man1/*.1.gz; do
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man $page"
    [ -z "$out" ] || fail "man $page: $out"
done
echo "installed files, desktop entry, AppStream data, file types, icons and programs: ok"

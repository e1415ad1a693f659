#!/usr/bin/env bash
# The AppStream metainfo validates strictly and holds what a software centre shows: it launches
# the desktop entry, its newest release is the project's version, and every screenshot it lists
# is one the project has.
#   check_metainfo.sh METAINFO_FILE APP_ID VERSION SCREENSHOT_DIR LICENSE_FILE
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
metainfo=$1 app_id=$2 version=$3 screenshots=$4 license=$5
need_tool appstreamcli appstream
need_tool xmllint libxml2-utils

[ "$(basename "$metainfo")" = "$app_id.metainfo.xml" ] || fail "the metainfo is named $(basename "$metainfo")"
# --strict fails on every warning and remark; the one pedantic hint left, upper-case letters in
# the id, is the id's own reverse-DNS spelling.
remarks=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) \
  || { echo "$remarks" >&2; fail "appstreamcli validate rejects it"; }

xpath() { xmllint --xpath "$1" "$metainfo" 2>/dev/null || true; }
[ "$(xpath 'string(/component/@type)')" = desktop-application ] || fail "not a desktop-application component"
[ "$(xpath 'string(/component/id)')" = "$app_id" ] || fail "the id is '$(xpath 'string(/component/id)')'"
[ "$(xpath 'string(/component/launchable[@type="desktop-id"])')" = "$app_id.desktop" ] \
  || fail "it does not launch $app_id.desktop"
[ "$(xpath 'string(/component/name)')" = Velmora ] || fail "the name is not the application title"
[ "$(xpath 'string(/component/releases/release[1]/@version)')" = "$version" ] \
  || fail "the newest release is $(xpath 'string(/component/releases/release[1]/@version)'), the project is $version"
for element in summary description content_rating 'url[@type="homepage"]' developer_name; do
  [ "$(xpath "count(/component/$element)")" = 1 ] || fail "it has no $element"
done
[ "$(xpath 'count(/component/screenshots/screenshot[@type="default"])')" = 1 ] || fail "it has no default screenshot"
# The licence a software centre shows is the one of the LICENSE file ("MIT License" is SPDX MIT).
[ "$(xpath 'string(/component/project_license)') License" = "$(head -n 1 "$license")" ] \
  || fail "project_license '$(xpath 'string(/component/project_license)')' is not the licence of $license"

count=$(xpath 'count(/component/screenshots/screenshot)')
[ "$count" -ge 1 ] || fail "it lists no screenshot"
for ((i = 1; i <= count; i++)); do
  image=$(xpath "string(/component/screenshots/screenshot[$i]/image)")
  [ -f "$screenshots/$(basename "$image")" ] || fail "screenshot $image is not among the project's ($screenshots)"
done
echo "metainfo $app_id.metainfo.xml: valid, release $version, $count screenshots"

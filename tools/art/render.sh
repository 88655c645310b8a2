#!/bin/sh
# Renders the study's pictures that changed (tools/art/room/README.md): Blender at tool time only.
exec /usr/bin/python3 "$(dirname "$0")/room/driver.py" "$@"

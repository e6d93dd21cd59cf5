#!/bin/sh
# Rebuilds content/Fonts/NotoSansSC.otf from the game's texts.
# Relies on make_font.py next to it (fonttools, fonts-noto-cjk).
exec /usr/bin/python3 "$(dirname "$0")/make_font.py" "$@"

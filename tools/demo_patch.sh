# The demo's sound, as tessarine-host arguments (sourced by the scripts that
# render the demo): a factory preset, a plucked string with a reedy horn
# under it, loaded into the current program as the editor loads a preset
# file, with no settings on top.
demo_patch=(--preset "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/resources/factory/Presets/Tessarine/HBR Reed Harp.xml")

# The demo's patch, as tessarine-host arguments (sourced by the scripts that
# render the demo). The start values leave the master gain and the string
# gain at 0 and the horn unexcited, so a few settings on top of them make
# the phrase sound: a plucked string with a horn held under it, both near
# the centre.
demo_patch=(
  --init-values
  --set 59=1.0  # Master Gain
  --set 33=0.8  # String Gain
  --set 10=0.5  # Pluck Gain
  --set 48=0.5  # Env D
  --set 49=0.6  # Env S
  --set 50=0.3  # Env R: a release of 180 ms
  --set 82=0.5  # Master pitch: 0 cents
  --set 34=0.4  # String Pan
  --set 44=0.6  # Horn Pan
  --set 20=1.0  # Lips PE: the lips drive the horn
  --set 19=0.5  # Lips Resonance
  --set 21=0.5  # Lips B+R
  --set 37=0.5  # Horn B+R
  --set 43=0.25 # Horn Gain
)

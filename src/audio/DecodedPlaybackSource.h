// The playback opener of the file components: every format the decoder
// reads, converted to the mix's rate and channels.  Installed when the
// library loads; tests that look at the WAVE reader alone remove it and put
// it back with installDecodedPlaybackOpener.
#pragma once

namespace nuv::audio {

void installDecodedPlaybackOpener();

}  // namespace nuv::audio

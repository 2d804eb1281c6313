#pragma once

// `kelvot results report --part UUID [--store FILE|URI] [--out FILE]`: the
// part's PDF report on standard output or into the file, in the language of
// the Kelvot.cfg in the current directory (else the user's locale). Fonts
// need the window system's application, so it runs on the offscreen
// platform: it needs no display. The exit code as `kelvot results` gives it.
int runReportCommand(int argc, char** argv);

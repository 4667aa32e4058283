#include "app/shell/help_text.hpp"

namespace pelto::shell {

std::string_view helpText() {
    return R"(Usage: pelto [--help | --version] [-key value]...

Pelto puts animated pets on your desktop. It lives in the tray; without a
tray, right-click a pet or start pelto again to open its menu.

Options:
  --help       show this text and exit
  --version    print the version and exit

Launch arguments "-key value" override a setting for this run only:
  -hasOnboarded YES|NO      skip or show the welcome window
  -packID ID -variantID ID  the character to start with
  -companionPackID ID -companionVariantID ID
                            the friend to start with
  -debugOpen onboarding|picker|settings|about|menu|shelf
                            open that window (the menu 1.5 s after start;
                            shelf fills the holding box with samples)
  -debugState STATE         lock the pet into one behaviour (walk, stalk, sit,
                            climb, peek, sleep, react, pet, drop, feed, play,
                            break, jump)
  -debugPose N              show only clip N of each state
  -debugSeed N              start the pets' chance from seed N, printed as
                            "seed: N" at every start, to replay a run
  -debugDownload PACK       download and choose that pack at once
  -debugDuet SCENE, -debugCommand COMMAND, -debugToy TOY
                            film that scene, command or toy as numbered
                            pictures in $XDG_RUNTIME_DIR/pelto-films/ and exit
  -debugSelfTest YES        start one pet, check that it shows and exit 0 or 1

Settings live in $XDG_CONFIG_HOME/pelto/settings.json.
)";
}

}  // namespace pelto::shell

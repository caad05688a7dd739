# What every Windows test sets for Wine. Source it, then:
#   quarvix_wine_env PREFIX   exports WINEPREFIX=PREFIX and the settings below
# No debugging chatter; no offer to fetch Mono or Gecko (a dialog that would wait
# for a click) and no menu entries made in the home directory.
quarvix_wine_env() {
    WINEPREFIX=$(realpath -m "$1")
    export WINEPREFIX
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES='mscoree=;mshtml=;winemenubuilder.exe=d'
}

# installed_products.sh, sourced: what the installer tests ask of a Wine prefix. Needs $here
# (the tests folder) and $prefix (the prefix).

# A Windows program run in the prefix.
wine_in() { "$here/run_under_wine.sh" "$prefix" "$@"; }
# What reg says of a key, without its CR line ends; nothing when the key is not there (reg
# says so on its standard output).
key() { wine_in reg query "$@" 2>/dev/null | tr -d '\r' | grep -v '^reg: ' || true; }
# How many products named Quillbeck the system counts as installed.
products() { key 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | grep -c 'DisplayName.*Quillbeck' || true; }

# cmake -DMSIBUILD=... -DMSI=... -DWXS=... -DVERSION=... -P FinishInstaller.cmake: puts what
# wixl has no element for into the installer it wrote:
# - the entry that puts the installed folder at the front of the system's PATH on install and
#   takes it out again on uninstall: an Environment table, and the two actions that read it;
# - the install location for "Programs and Features";
# - an upgrade that also replaces a version equal in its first three numbers. Windows
#   Installer compares versions without the fourth, the only one this project's versions
#   move in, so 1.0.0.3 would otherwise be installed beside 1.0.0.2 instead of over it.
file(READ ${WXS} source)
string(REGEX MATCH "UpgradeCode=\"([0-9a-fA-F-]+)\"" found "${source}")
if(NOT found)
  message(FATAL_ERROR "${WXS} names no UpgradeCode")
endif()
string(TOUPPER "{${CMAKE_MATCH_1}}" upgrade_code)
set(queries
    "CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)"
    # "=-*": set on install, removed on uninstall, the system's variable. "[INSTALLDIR]\;[~]" puts
    # the folder before the PATH that was there: taken out again, the PATH is byte for byte as it
    # was, a ";" at its end included. Appended with "[~]\;", the ";" stayed behind on uninstall
    # (Wine), one more with each upgrade.
    "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES ('PathEntry', '=-*PATH', '[INSTALLDIR]\;[~]', 'CommandLine')"
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)"
    # "Programs and Features" shows where the program is: ARPINSTALLLOCATION, set from the
    # folder once it is known (type 51 sets a property).
    "INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('SetInstallLocation', 51, 'ARPINSTALLLOCATION', '[INSTALLDIR]')"
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('SetInstallLocation', 1001)"
    # The row anew (msibuild has no UPDATE), with 1 (migrate features) + 0x200 (the version
    # it replaces up to is included).
    "DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'"
    "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES ('${upgrade_code}', '${VERSION}', 513, 'WIX_UPGRADE_DETECTED')")
foreach(query IN LISTS queries)
  execute_process(COMMAND ${MSIBUILD} ${MSI} -q "${query}" RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE ${MSI})
    message(FATAL_ERROR "msibuild could not run: ${query}")
  endif()
endforeach()

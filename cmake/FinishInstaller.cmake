# cmake -DMSIBUILD=... -DMSI=... -DWXS=... -DVERSION=... -DPRODUCT_VERSION=...
# -P FinishInstaller.cmake: puts what
# wixl has no element for into the installer it wrote:
# - the entry that puts the installed folder at the front of the system's PATH on install and
#   takes it out again on uninstall: an Environment table, and the two actions that read it;
# - the install location for "Programs and Features";
# - the .cbr default only where no other program has one: the search for what opens .cbr
#   files now, and the condition on the component that makes Quillbeck the default;
# - an upgrade that also replaces the same version (another build of it), and a second
#   install of the same package that repairs instead of doing nothing;
# - the version installed before, and the pages a double-click shows (InstallerDialogs.cmake).
# VERSION is the installer's own three-number version (InstallerVersion.cmake).
file(READ ${WXS} source)
# The GUID that follows before= in the installer's source, as the tables write it: in braces,
# in upper case.
function(guid_after out before)
  string(REGEX MATCH "${before}\"([0-9a-fA-F-]+)\"" found "${source}")
  if(NOT found)
    message(FATAL_ERROR "${WXS} has no ${before}\"GUID\"")
  endif()
  string(TOUPPER "{${CMAKE_MATCH_1}}" guid)
  set(${out} ${guid} PARENT_SCOPE)
endfunction()
guid_after(upgrade_code "UpgradeCode=")
guid_after(cbr_default_guid "Component Id=\"CbrDefault\" Guid=")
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
    # CBR_DEFAULT: the default value of HKCR\.cbr before the install (2 raw value, + 16 the
    # 64-bit view), looked up before the launch conditions and the costing that reads it.
    "INSERT INTO `RegLocator` (`Signature_`, `Root`, `Key`, `Type`) VALUES ('CbrDefaultSearch', 0, '.cbr', 18)"
    "INSERT INTO `AppSearch` (`Property`, `Signature_`) VALUES ('CBR_DEFAULT', 'CbrDefaultSearch')"
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('AppSearch', 50)"
    # QUILLBECK_INSTALLED: the version of Quillbeck installed before this package runs, as it
    # wrote it down (HKLM\Software\Quillbeck, Version), for the pages' words.
    "INSERT INTO `RegLocator` (`Signature_`, `Root`, `Key`, `Name`, `Type`) VALUES ('InstalledVersionSearch', 2, 'Software\\Quillbeck', 'Version', 18)"
    "INSERT INTO `AppSearch` (`Property`, `Signature_`) VALUES ('QUILLBECK_INSTALLED', 'InstalledVersionSearch')"
    # The row anew with its condition (msibuild has no UPDATE): installed where nothing opens
    # .cbr files, or Quillbeck itself does (an upgrade, a repair). 260: 64-bit, a registry
    # value as its key path.
    "DELETE FROM `Component` WHERE `Component` = 'CbrDefault'"
    "INSERT INTO `Component` (`Component`, `ComponentId`, `Directory_`, `Attributes`, `Condition`, `KeyPath`) VALUES ('CbrDefault', '${cbr_default_guid}', 'INSTALLDIR', 260, 'NOT CBR_DEFAULT OR CBR_DEFAULT = \"Quillbeck.CabrilloLog\"', 'CbrDefaultValue')"
    # The same package installed again finds itself installed and would change nothing:
    # it reinstalls every feature instead, so that a missing or damaged file comes back.
    "INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('RepairWhenInstalledAgain', 51, 'REINSTALL', 'ALL')"
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('RepairWhenInstalledAgain', 'Installed AND NOT REMOVE AND NOT REINSTALL', 990)"
    # The row anew, with 1 (migrate features) + 0x200 (the version it replaces up to is
    # included): another build of the same version replaces it instead of going beside it.
    # wixl's other row finds a later version, and its launch condition refuses to install
    # over it.
    "DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'"
    "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES ('${upgrade_code}', '${VERSION}', 513, 'WIX_UPGRADE_DETECTED')")
include(${CMAKE_CURRENT_LIST_DIR}/InstallerDialogs.cmake)
list(APPEND queries ${installer_dialog_queries})
foreach(query IN LISTS queries)
  execute_process(COMMAND ${MSIBUILD} ${MSI} -q "${query}" RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE ${MSI})
    message(FATAL_ERROR "msibuild could not run: ${query}")
  endif()
endforeach()

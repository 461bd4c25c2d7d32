# cmake -DMSIBUILD=... -DMSI=... -P AddPathEntry.cmake: adds to the installer the entry that
# appends its folder to the system's PATH on install and takes it out on uninstall, which
# wixl has no element for: an Environment table, and the two actions that read it.
set(queries
    "CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)"
    # "=-*": set on install, removed on uninstall, the system's variable; "[~]\;" appends.
    "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES ('PathEntry', '=-*PATH', '[~]\;[INSTALLDIR]', 'CommandLine')"
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)")
foreach(query IN LISTS queries)
  execute_process(COMMAND ${MSIBUILD} ${MSI} -q "${query}" RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE ${MSI})
    message(FATAL_ERROR "msibuild could not run: ${query}")
  endif()
endforeach()

# Included by FinishInstaller.cmake: the installer's pages, which wixl writes none of, as
# tables of their own: a welcome page with the product and its version, the progress page,
# and a finish page; Cancel on the welcome page leaves the computer as it was. Each thing the
# package can do has its own words on them (an install, a repair, an upgrade, a removal, a
# refused downgrade, a failure): the words of each are controls of their own, shown by the
# installer's own properties. Only a full user interface shows them: /qn and /passive stay as
# silent as before. PRODUCT_VERSION is the product's own four-number version, as the programs
# carry it; QUILLBECK_INSTALLED the one already installed, found by FinishInstaller.cmake.
set(title_style "{\\QuillbeckTitle}")
set(installer_dialog_queries
    "CREATE TABLE `TextStyle` (`TextStyle` CHAR(72) NOT NULL, `FaceName` CHAR(32) NOT NULL, `Size` SHORT NOT NULL, `Color` LONG, `StyleBits` SHORT PRIMARY KEY `TextStyle`)"
    "INSERT INTO `TextStyle` (`TextStyle`, `FaceName`, `Size`, `StyleBits`) VALUES ('QuillbeckText', 'Tahoma', 8, 0)"
    "INSERT INTO `TextStyle` (`TextStyle`, `FaceName`, `Size`, `StyleBits`) VALUES ('QuillbeckTitle', 'Tahoma', 12, 1)"
    "INSERT INTO `Property` (`Property`, `Value`) VALUES ('DefaultUIFont', 'QuillbeckText')"
    "CREATE TABLE `Dialog` (`Dialog` CHAR(72) NOT NULL, `HCentering` SHORT NOT NULL, `VCentering` SHORT NOT NULL, `Width` SHORT NOT NULL, `Height` SHORT NOT NULL, `Attributes` LONG, `Title` CHAR(128) LOCALIZABLE, `Control_First` CHAR(50) NOT NULL, `Control_Default` CHAR(50), `Control_Cancel` CHAR(50) PRIMARY KEY `Dialog`)"
    "CREATE TABLE `Control` (`Dialog_` CHAR(72) NOT NULL, `Control` CHAR(50) NOT NULL, `Type` CHAR(20) NOT NULL, `X` SHORT NOT NULL, `Y` SHORT NOT NULL, `Width` SHORT NOT NULL, `Height` SHORT NOT NULL, `Attributes` LONG, `Property` CHAR(72), `Text` LONGCHAR LOCALIZABLE, `Control_Next` CHAR(50), `Help` CHAR(255) LOCALIZABLE PRIMARY KEY `Dialog_`, `Control`)"
    "CREATE TABLE `ControlEvent` (`Dialog_` CHAR(72) NOT NULL, `Control_` CHAR(50) NOT NULL, `Event` CHAR(50) NOT NULL, `Argument` CHAR(255) NOT NULL, `Condition` CHAR(255), `Ordering` SHORT PRIMARY KEY `Dialog_`, `Control_`, `Event`, `Argument`, `Condition`)"
    "CREATE TABLE `EventMapping` (`Dialog_` CHAR(72) NOT NULL, `Control_` CHAR(50) NOT NULL, `Event` CHAR(50) NOT NULL, `Attribute` CHAR(50) NOT NULL PRIMARY KEY `Dialog_`, `Control_`, `Event`)"
    "CREATE TABLE `ControlCondition` (`Dialog_` CHAR(72) NOT NULL, `Control_` CHAR(50) NOT NULL, `Action` CHAR(50) NOT NULL, `Condition` CHAR(255) NOT NULL PRIMARY KEY `Dialog_`, `Control_`, `Action`, `Condition`)")

# What the package is doing, as the installer's properties tell it: the same product
# installed (a repair, or a removal with REMOVE), an earlier version found (an upgrade), or a
# later one (refused).
set(when_removing "REMOVE=\"ALL\"")
set(when_repairing "Installed AND NOT REMOVE")
set(when_upgrading "NOT Installed AND WIX_UPGRADE_DETECTED")
set(when_installing "NOT Installed AND NOT WIX_UPGRADE_DETECTED")
set(when_refused_downgrade "WIX_DOWNGRADE_DETECTED")
# An upgrade from a version that wrote down no version of its own names none.
set(replaced "[QUILLBECK_INSTALLED]")

# A page of 370 x 270 dialog units, centred, with a title, a line of text, and its buttons;
# attributes 3: visible and modal (1 alone: visible and modeless, for the progress page).
function(quillbeck_page name attributes title first default cancel)
  list(APPEND installer_dialog_queries
       "INSERT INTO `Dialog` (`Dialog`, `HCentering`, `VCentering`, `Width`, `Height`, `Attributes`, `Title`, `Control_First`, `Control_Default`, `Control_Cancel`) VALUES ('${name}', 50, 50, 370, 270, ${attributes}, '${title}', '${first}', '${default}', '${cancel}')")
  set(installer_dialog_queries ${installer_dialog_queries} PARENT_SCOPE)
endfunction()

# A control; 196611 = visible, enabled, transparent, and & shown as itself: for text.
function(quillbeck_control dialog name type x y width height attributes text next)
  list(APPEND installer_dialog_queries
       "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`) VALUES ('${dialog}', '${name}', '${type}', ${x}, ${y}, ${width}, ${height}, ${attributes}, '${text}', '${next}')")
  set(installer_dialog_queries ${installer_dialog_queries} PARENT_SCOPE)
endfunction()

# A control shown only when condition holds (attributes as above, less the visible bit), and
# the default button there where it is one.
function(quillbeck_control_when condition dialog name type x y width height attributes text next)
  math(EXPR hidden "${attributes} & ~1")
  list(APPEND installer_dialog_queries
       "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`) VALUES ('${dialog}', '${name}', '${type}', ${x}, ${y}, ${width}, ${height}, ${hidden}, '${text}', '${next}')"
       "INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`) VALUES ('${dialog}', '${name}', 'Show', '${condition}')")
  if(type STREQUAL "PushButton")
    list(APPEND installer_dialog_queries
         "INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`) VALUES ('${dialog}', '${name}', 'Default', '${condition}')")
  endif()
  set(installer_dialog_queries ${installer_dialog_queries} PARENT_SCOPE)
endfunction()

function(quillbeck_event dialog control event argument)
  list(APPEND installer_dialog_queries
       "INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`) VALUES ('${dialog}', '${control}', '${event}', '${argument}', '1', 1)")
  set(installer_dialog_queries ${installer_dialog_queries} PARENT_SCOPE)
endfunction()

set(setup "Quillbeck ${PRODUCT_VERSION} Setup")

set(what_it_does "Quillbeck rewrites the sent exchange of every contact line of a Cabrillo log: a running serial number, or one fixed text.")
set(what_it_puts "its files, its Start-menu entry, its file types and quillbeck-cli on the PATH")
quillbeck_page(WelcomeDlg 3 "${setup}" Install Install Cancel)
quillbeck_control(WelcomeDlg Title Text 20 20 330 30 196611
                  "${title_style}Welcome to Quillbeck ${PRODUCT_VERSION}" "")
quillbeck_control_when("${when_installing}" WelcomeDlg InstallText Text 20 60 330 90 196611
                  "${what_it_does}\r\n\r\nSetup installs Quillbeck ${PRODUCT_VERSION} and quillbeck-cli for every user of this computer. Press Install to go on, or Cancel to leave this computer as it is." "")
quillbeck_control_when("${when_upgrading}" WelcomeDlg UpgradeText Text 20 60 330 90 196611
                  "${what_it_does}\r\n\r\nSetup replaces Quillbeck ${replaced} on this computer with Quillbeck ${PRODUCT_VERSION}, for every user: ${what_it_puts}. Your logs are not touched. Press Install to go on, or Cancel to keep Quillbeck ${replaced} as it is." "")
quillbeck_control_when("${when_repairing}" WelcomeDlg RepairText Text 20 60 330 90 196611
                  "Quillbeck ${PRODUCT_VERSION} is installed on this computer already.\r\n\r\nSetup repairs it: it puts back ${what_it_puts}, as they were installed. Your logs are not touched. Press Repair to go on, or Cancel to leave this computer as it is." "")
quillbeck_control_when("NOT Installed" WelcomeDlg Install PushButton 224 243 66 17 3 "&Install" Cancel)
quillbeck_control_when("Installed" WelcomeDlg Repair PushButton 224 243 66 17 3 "&Repair" Cancel)
quillbeck_control(WelcomeDlg Cancel PushButton 296 243 66 17 3 "Cancel" Install)
quillbeck_event(WelcomeDlg Install EndDialog Return)
quillbeck_event(WelcomeDlg Repair EndDialog Return)
quillbeck_event(WelcomeDlg Cancel EndDialog Exit)

quillbeck_page(ProgressDlg 1 "${setup}" Cancel Cancel Cancel)
quillbeck_control_when("NOT Installed AND NOT REMOVE" ProgressDlg InstallTitle Text 20 20 330 30 196611
                  "${title_style}Installing Quillbeck ${PRODUCT_VERSION}" "")
quillbeck_control_when("${when_repairing}" ProgressDlg RepairTitle Text 20 20 330 30 196611
                  "${title_style}Repairing Quillbeck ${PRODUCT_VERSION}" "")
quillbeck_control_when("${when_removing}" ProgressDlg RemoveTitle Text 20 20 330 30 196611
                  "${title_style}Removing Quillbeck ${PRODUCT_VERSION}" "")
quillbeck_control(ProgressDlg ActionText Text 20 100 330 20 196611 "" "")
# 65537: visible, and drawn as a bar that fills.
quillbeck_control(ProgressDlg ProgressBar ProgressBar 20 125 330 12 65537 "" "")
quillbeck_control(ProgressDlg Cancel PushButton 296 243 66 17 3 "Cancel" "")
quillbeck_event(ProgressDlg Cancel EndDialog Exit)
list(APPEND installer_dialog_queries
     "INSERT INTO `EventMapping` (`Dialog_`, `Control_`, `Event`, `Attribute`) VALUES ('ProgressDlg', 'ActionText', 'ActionText', 'Text')"
     "INSERT INTO `EventMapping` (`Dialog_`, `Control_`, `Event`, `Attribute`) VALUES ('ProgressDlg', 'ProgressBar', 'SetProgress', 'Progress')")

# A page that ends the installer, with Finish, which ends the dialog as end says (Return after
# an install, Exit after a cancel or a failure), and for each condition its title and text.
macro(quillbeck_last_page name end)
  quillbeck_page(${name} 3 "${setup}" Finish Finish Finish)
  quillbeck_control(${name} Finish PushButton 296 243 66 17 3 "&Finish" "")
  quillbeck_event(${name} Finish EndDialog ${end})
endmacro()
set(last_page_words 0)
macro(quillbeck_last_words name condition title description)
  math(EXPR last_page_words "${last_page_words} + 1")
  quillbeck_control_when("${condition}" ${name} Title${last_page_words} Text 20 20 330 30 196611
                         "${title_style}${title}" "")
  quillbeck_control_when("${condition}" ${name} Text${last_page_words} Text 20 60 330 90 196611
                         "${description}" "")
endmacro()

quillbeck_last_page(ExitDialog Return)
quillbeck_last_words(ExitDialog "${when_installing}" "Quillbeck ${PRODUCT_VERSION} is installed"
                     "Start it from the Start menu, or open a .cbr log with it. quillbeck-cli is on the PATH of new command prompts.")
quillbeck_last_words(ExitDialog "${when_upgrading}" "Quillbeck ${PRODUCT_VERSION} is installed"
                     "It replaced Quillbeck ${replaced}. Start it from the Start menu, or open a .cbr log with it. quillbeck-cli is on the PATH of new command prompts.")
quillbeck_last_words(ExitDialog "${when_repairing}" "Quillbeck ${PRODUCT_VERSION} is repaired"
                     "Its files, its Start-menu entry, its file types and quillbeck-cli on the PATH are back as they were installed. Your logs were not touched.")
quillbeck_last_words(ExitDialog "${when_removing}" "Quillbeck ${PRODUCT_VERSION} was removed"
                     "Its files, its Start-menu entry, its file types and its entry on the PATH are gone.\r\n\r\nLeft as they were: your logs, the program that opened .cbr files before Quillbeck came (if another did), and the other entries of the PATH.")

quillbeck_last_page(UserExit Exit)
quillbeck_last_words(UserExit "NOT Installed" "Quillbeck was not installed"
                     "Setup was cancelled: nothing was changed on this computer.")
quillbeck_last_words(UserExit "Installed" "Quillbeck ${PRODUCT_VERSION} was not changed"
                     "Setup was cancelled: nothing was changed on this computer.")

quillbeck_last_page(FatalError Exit)
quillbeck_last_words(FatalError "${when_refused_downgrade}" "Quillbeck ${PRODUCT_VERSION} was not installed"
                     "A later version of Quillbeck, ${replaced}, is installed on this computer, and Setup does not put an earlier one over it: nothing was changed. To go back to ${PRODUCT_VERSION}, remove Quillbeck ${replaced} first.")
quillbeck_last_words(FatalError "NOT WIX_DOWNGRADE_DETECTED AND NOT REMOVE" "Quillbeck could not be installed"
                     "Setup ended before it was done, and undid what it had begun.")
quillbeck_last_words(FatalError "NOT WIX_DOWNGRADE_DETECTED AND ${when_removing}" "Quillbeck could not be removed"
                     "Setup ended before it was done, and put back what it had taken away.")

# The pages in the order of the installation; a repair and an upgrade show them too, a
# removal the progress and the last page. The installed version is looked up first (the
# search for it runs in both sequences), once the later or earlier one is found.
list(APPEND installer_dialog_queries
     "INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('WelcomeDlg', 'NOT REMOVE', 1230)"
     "INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('ProgressDlg', 1280)"
     "INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('ExitDialog', -1)"
     "INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('UserExit', -2)"
     "INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('FatalError', -3)"
     "INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('AppSearch', 50)")

#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>

#include <string>

// The settings windows' pictures, drawn here: the toolbar's icons, the speed and looping
// pictures, the mark buttons, the transport pictures and the pan arrows.
namespace vyro::settings_windows::art {

// A toolbar picture by its key ("1 - Zoom Controls", "2 - Play Speed", "4 - Looping", "6 - Done").
QPixmap ToolbarIcon(const std::string& key);
QPixmap SpeedPicture();
QPixmap LoopPicture();
QPixmap MarkIn();     // green button
QPixmap MarkOut();    // red button
QPixmap ClearMarks();
// Transport pictures: "play", "pause", "rew5", "rew1", "adv1", "adv5".
QPixmap Transport(const std::string& which);
// A pan arrow: 32 x 32, 16 colours, a bright green triangle on black pointing (dx, dy).
QImage PanArrow(int dx, int dy);

// The style sheet rules of the option buttons on the windows' black frames: white text, and a
// grey ring that shows on black whether or not the option is chosen, filled in when it is.
QString OptionsOnBlack();

}  // namespace vyro::settings_windows::art

#pragma once

// Qt announces a hidden tab of a tab bar as a showing page tab. Once
// installed, assistive tools see every tab bar through our own interface:
// the tabs as children in tab order (the index Qt's focus and selection
// events carry), a hidden tab invisible and with no place on the screen, as
// Qt marks any hidden widget. Installing more than once does nothing more.
void InstallTabBarAccessibility();

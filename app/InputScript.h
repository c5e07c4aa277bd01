#pragma once
// The headless runner's input script: JSON lines, each with "at" (seconds of real time since launch)
// and exactly one action:
//   {"at": 1.0, "axis": "Vertical", "value": 1}   an axis value, held until changed
//   {"at": 1.0, "press": "Jump"}                   a button down for one frame
//   {"at": 1.0, "hold": "Run", "down": true}       a button held down or released
//   {"at": 1.0, "key": "E"}                        a key down for one frame
//   {"at": 1.0, "look": [x, y]}                    the look axes "Mouse X" and "Mouse Y", held
//   {"at": 1.0, "click": "/HUD/Panel/Next"}        press the button at that scene path
//   {"at": 1.0, "touch": "/Level2/Egg", "point": [x, y, z]}
//                                                  touch a world object at a world point of it
//                                                  (metres; without "point", its position) as the
//                                                  window's pointer or aimed touch does
//   {"at": 1.0, "focus": false}                    the application loses or gains focus
//   {"at": 1.0, "answer": "Later"}                 press that button of the dialog on screen
//   {"at": 1.0, "quit": true}                      end the run
// Blank lines and lines starting with '#' are skipped. Lines must be in time order.

#include <array>
#include <string>
#include <vector>

struct ScriptAction {
    enum class Kind { Axis, Press, Hold, Key, Look, Click, Touch, Focus, Answer, Quit };
    double at = 0.0;
    Kind kind = Kind::Quit;
    std::string name;  // axis, button, key, scene path or dialog button
    float x = 0.0f;    // axis value, or look x
    float y = 0.0f;    // look y
    bool flag = false; // hold down, focus
    bool hasPoint = false;             // a touch aims at `point`
    std::array<float, 3> point{};      // world metres
    int line = 0;
};

class InputScript {
public:
    std::vector<ScriptAction> actions;

    // False with "<file>:<line>: <what>" on the first bad line.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& file, std::string& error);
    double endTime() const { return actions.empty() ? 0.0 : actions.back().at; }
};

#pragma once
// The two main print form pages of the settings window: the templates of
// one report kind as a template tree, from which the user chooses the form
// the document list prints with, and whether the list asks first.

#include <QString>
#include <array>
#include <memory>

namespace vesk {

struct Event;
class Window;

struct MainFormSetup {
    QString prefix;       // object names of the page's controls: "orders"
    QString kind;         // "F:Vesk"
    QString description;  // caption of the kind and of the root
    QString printRun;     // designs the page's templates: "Print:Vesk"
    QString listSection;  // of the list settings in "vesk.ini": "Set:Blank"
    QString formSection;  // of the configuration file: "DEFVESK"
};
// The orders page first, then the requests page.
const std::array<MainFormSetup, 2>& MainFormSetups();

class MainFormPage {
public:
    MainFormPage(const MainFormSetup& setup, Window& w);
    ~MainFormPage();
    // Before the window opens: the tree, its kind and sort order.
    void prepare();
    // Once the window is open: columns, the filled tree, the saved selection
    // and the query check box.
    void opened();
    // True when the event was the page's.
    bool handle(const Event& e);
    // Writes back the list settings that changed.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace vesk

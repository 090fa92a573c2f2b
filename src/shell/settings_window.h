#pragma once
// "Set:Blank", the window "Установка данных программы": the program's
// version, the folders of the data files and of the templates, the main
// print forms, the sum format and the defaults of the document forms.

#include <QString>
#include <array>

namespace vesk {

// Started by the frame's menu and the launcher panel on a thread of its own.
void SetBlank();

// The four characters of the sum format as its page holds them: the
// separator between roubles and kopecks, the mark after a whole amount,
// and two flags ("1" ticked, "0" cleared). A flag neither "1" nor "0"
// shows cleared and stays as it is until the user ticks or clears it.
class SumFormatChars {
public:
    explicit SumFormatChars(const QString& format = {});
    // 1 to 4.
    QChar at(int i) const { return chars_[std::size_t(i - 1)]; }
    // Characters 1 and 2: the first character typed, a blank when none.
    void setEntry(int i, const QString& typed);
    // Characters 3 and 4.
    bool ticked(int i) const { return at(i) == u'1'; }
    void setTicked(int i, bool on);
    // The four characters, trailing blanks removed.
    QString text() const;

private:
    std::array<QChar, 4> chars_;
};

// "Сохранить": SumFormat takes the page's characters and settings row 3
// is written with them at once (a failed write shows the stop box). A
// missing row 3 is not added. KONFIG must be open on this thread; its
// buffer then holds row 3. False when nothing was written.
bool SaveSumFormat(const SumFormatChars& chars);

// Why `folder` cannot be the database folder ("\" taken as "/", relative
// to the current folder): it does not exist or is longer than the
// configuration keeps. Empty when it can.
QString DataFolderProblem(const QString& folder);

// "Установить": writes the database folder and the paths of the five data
// files, exactly as they were read, to section "FILE_NAME" of the
// configuration file and says that the program must be started again. A
// folder that cannot be used, or a file that cannot be written, is a
// message and nothing is said to be saved. True when saved.
bool InstallDataFolder(const QString& folder);

}  // namespace vesk

#pragma once
// The templates the program ships, one of each report kind, so that a new
// user prints at once. They are kept as text (resources/templates/*.tpl.txt,
// one line per band, frame or variable) and turned into ".rpt" files by the
// program's own template writer.
//
// The text form, line by line ("#" starts a comment line):
//
//   report kind="F:Vesk" name="Платежное поручение"
//   page width=420 height=594 left=30 right=20 top=20 bottom=20 landscape=0
//   font name="Arial" size=8 [bold] [italic] [colour=0x0000FF]
//   filter | VES:NOM = CurrentRec
//   band type=detail height=280 [level=1] [pagebefore] [pageafter] [withprior] [withnext] [|
//   expression] frame x=0 y=0 w=60 h=8 [borders=ltrb] [line=2] [fill=0xE0E0E0]
//   [align=left|centre|right|justify]
//         [valign=top|middle|bottom|spread] [font="Arial"] [size=8] [bold] [italic]
//         [picture=@n-15.2] [split] [offset=1] | text, or =formula
//   variable name=Total1 type=sum|average|count|minimum|maximum|evaluate on=1 reset=2
//         [picture=@n-15.2] | expression
//
// Frames belong to the band above them; positions are template units
// (0.5 mm), relative to the band.

#include <QString>
#include <vector>

namespace vesk {

class ReportFormatter;

// Reads the text form into `formatter` (ReportInit has run); false with the
// line and what is wrong with it in `error`.
bool ReadTemplateText(const QString& text, ReportFormatter& formatter, QString* error = nullptr);

// Writes the formatter as the template file `file` (a new file, or one
// replaced); false when it could not be written (the formatter said why).
bool WriteTemplateFile(ReportFormatter& formatter, const QString& file);

struct ShippedTemplate {
    QString kind;      // "F:Vesk"
    QString fileName;  // "vesk.rpt"
    QString resource;  // ":/templates/vesk.tpl.txt"
    // The document forms: the section of the configuration file that names
    // the main form of their kind ("DEFVESK"); blank for the others.
    QString mainFormSection;
};
const std::vector<ShippedTemplate>& ShippedTemplates();

// Writes the shipped template from its text as the file `file`.
bool WriteShippedFromText(const ShippedTemplate& t, const QString& file);

// The build writes every shipped template from its text and compiles the
// files into the program under these names, so a first start only puts them
// in place; a program built without them writes them from their texts.
QString BuiltTemplateResource(const ShippedTemplate& t);

// When the folder (a program path such as ".\Template") holds no template
// but the shipped ones, writes each shipped template it lacks or that does
// not read there, making the folder when it is missing, and makes the order
// and request templates the main forms where none is named. Each is written
// into a new file that then takes its place, so a start broken off leaves no
// half-written template. Returns how many were written.
int WriteShippedTemplates(const QString& folder);

}  // namespace vesk

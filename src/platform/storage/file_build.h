#pragma once
// A data file made under a name that nobody opens until it is complete and
// takes its place (a template written beside the one it replaces, a data
// file made under the conversion's temporary name).
//
//   storage::FileBuild build(hostTemp);
//   ... create, open and write the tables of hostTemp, close them ...
//   if (build.finish() != 0) return failed();   // the whole file on the disk
//   rename(hostTemp, hostTarget);
//
// While the build lasts, the file's commits keep their rollback journal in
// memory and do not wait for the disk: until the file takes its place a
// crash costs no more than the temporary file, which is then made again.
// finish() writes the complete file to the disk once, before anyone can
// open it under its own name. A file that is already in place is never
// built this way.

#include <QString>
#include <memory>

namespace vesk::storage {

class FileBuild {
public:
    // `hostFile` is the file's path on this host; it should not exist yet.
    explicit FileBuild(const QString& hostFile);
    // From here on every connection to the file waits for the disk again.
    ~FileBuild();
    FileBuild(const FileBuild&) = delete;
    FileBuild& operator=(const FileBuild&) = delete;

    // Writes the file through to the disk; 0, or 90 with the system's error
    // when it cannot. The file's tables and transactions should be closed.
    int finish();

private:
    QString path_;
};

namespace detail {
class Connection;
// Where `hostFile` is being built, sets the connection's schema on it to the
// build's way of writing; `shared` connections are set back when the build
// ends. Only outside a transaction of the connection.
void joinFileBuild(Connection& c, const QString& schema, const QString& hostFile);
void joinFileBuild(const std::shared_ptr<Connection>& shared, const QString& hostFile);
}  // namespace detail

}  // namespace vesk::storage

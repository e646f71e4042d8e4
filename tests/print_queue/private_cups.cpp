/*
 * Runs a private cupsd as a child process and drives it through the command-line clients lpstat
 * and lpadmin. Start writes the configuration into the temporary folder, launches the daemon and
 * polls until it answers; only then can a queue be added and its jobs awaited. Port links the two
 * sides: it goes into the daemon's Listen line and, through Server, into each client call.
 * Finished PDFs are found by listing the output folder named in the cups-pdf settings. Start and
 * Add_Pdf_Queue return failures as text, with an empty string for success.
 */
#include "tests/print_queue/private_cups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <filesystem>
#include <system_error>

namespace {

const QString Cups_Pdf_Ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

bool Write_Text(const QString& file_name, const QString& text)
{
    // Truncation matters on a retry, when the files are written again over the earlier ones. The
    // size is compared in UTF-8 bytes because that is what write counts.
    QFile file(file_name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A port that is free on the loopback now; the daemon binds it a moment later.
quint16 Free_Loopback_Port()
{
    // Port 0 lets the system choose. The probe closes on return, which frees the port for the
    // daemon; a result of 0 means that listening failed.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

}  // namespace

Private_Cups::Private_Cups()
{
    // The daemon runs its filters as user lp, which must reach the spool and temporary folders.
    QFile::setPermissions(Root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Start reports the daemon's output when it gives up, and merging brings the error messages of
    // unshare, sh and mount into it.
    Daemon.setProcessChannelMode(QProcess::MergedChannels);
}

Private_Cups::~Private_Cups()
{
    // The daemon must be gone before the members are destroyed, because Root then removes the
    // folder it writes to.
    Stop();
}

QString Private_Cups::Server() const
{
    return QStringLiteral("127.0.0.1:%1").arg(Port);
}

bool Private_Cups::Write_Configuration(quint16 port)
{
    QDir root(Root.path());
    // mkpath also succeeds for a folder that exists, so a second attempt can run through here
    // again.
    for (const char* folder : {"etc", "spool", "cache", "state", "log", "tmp", "out", "pdf-spool"})
        root.mkpath(QString::fromLatin1(folder));
    std::error_code ignored;   // the filters write their temporary files here as user lp
    std::filesystem::permissions(Path("tmp").toStdString(), std::filesystem::perms::all, ignored);
    const QString cupsd_conf = QStringLiteral(
        "Listen 127.0.0.1:%1\n"
        "LogLevel debug\n"
        "Browsing Off\n"
        "WebInterface No\n"
        "DefaultAuthType None\n"
        "<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
        "<Location /admin>\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n").arg(port);
    // The paths go in through one arg call with several arguments, which replaces all markers in a
    // single pass, so a path that itself contains a percent sign and a digit is not expanded
    // again.
    const QString files_conf = QStringLiteral(
        "ServerRoot %1\nRequestRoot %2\nCacheDir %3\nStateDir %4\nTempDir %5\n"
        "ErrorLog %6/error_log\nAccessLog %6/access_log\nPageLog %6/page_log\nPrintcap %4/printcap\n"
        "User lp\nGroup lp\nSystemGroup root\n")
        .arg(Path("etc"), Path("spool"), Path("cache"), Path("state"), Path("tmp"), Path("log"));
    // Read by the cups-pdf backend as /etc/cups/cups-pdf.conf inside the daemon's namespace.
    const QString cups_pdf_conf = QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nGrp root\nLog %3\n")
                                      .arg(Path("out"), Path("pdf-spool"), Path("log"));
    return Write_Text(Path("etc/cupsd.conf"), cupsd_conf) && Write_Text(Path("etc/cups-files.conf"), files_conf) &&
           Write_Text(Path("etc/cups-pdf.conf"), cups_pdf_conf);
}

QString Private_Cups::Start()
{
    if (!Root.isValid())
        return QStringLiteral("no temporary folder");
    // The system folders are given explicitly because they are often not in an ordinary user's
    // PATH.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
    if (cupsd.isEmpty())
        return QStringLiteral("cupsd is not installed (package cups-daemon)");
    // A bind mount needs an existing folder to be mounted over.
    if (!QDir(QStringLiteral("/etc/cups")).exists())
        return QStringLiteral("/etc/cups is missing, so the cups-pdf configuration cannot be mounted over it");
    QString why;
    // Another program may take the free port before the daemon binds it: try a few.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Port = Free_Loopback_Port();
        if (Port == 0 || !Write_Configuration(Port))
            return QStringLiteral("no free loopback port or the configuration could not be written");
        // The arguments after the script become $0 ("sh"), $1 (the configuration folder) and $2
        // (cupsd), so the paths need no quoting inside it. unshare and the shell's exec each
        // replace their own process and -f keeps cupsd in the foreground, so the process that Stop
        // signals is the daemon itself. Private propagation keeps the mount from reaching the rest
        // of the machine.
        Daemon.start(QStringLiteral("unshare"),
                     {"--mount", "--propagation", "private", "sh", "-c",
                      "mount --bind \"$1\" /etc/cups && exec \"$2\" -f -c \"$1/cupsd.conf\" -s \"$1/cups-files.conf\"",
                      "sh", Path("etc"), cupsd});
        if (!Daemon.waitForStarted(10000))
            return QStringLiteral("unshare could not be run: ") + Daemon.errorString();
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            // lpstat exits with 0 either way; its words tell.
            if (Run_Client(QStringLiteral("lpstat"), {"-h", Server(), "-r"}).trimmed() == "scheduler is running")
                return {};
            // This wait is also the pause between two polls.
            if (Daemon.waitForFinished(100))
                break;   // it gave up: a port taken meanwhile, or no private mount allowed here
        }
        // The output is collected before the next attempt starts; if all attempts fail, the reason
        // returned is that of the last one.
        why = QString::fromLocal8Bit(Daemon.readAll()).trimmed() + "\n" + Error_Log_Tail();
        Stop();
    }
    return why;
}

void Private_Cups::Stop()
{
    // Start may already have stopped the daemon, so a second call from the destructor has to do
    // nothing.
    if (Daemon.state() == QProcess::NotRunning)
        return;
    Daemon.terminate();
    if (!Daemon.waitForFinished(10000)) {
        Daemon.kill();
        Daemon.waitForFinished(5000);
    }
}

QString Private_Cups::Run_Client(const QString& program, const QStringList& arguments, int* exit_code) const
{
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(program, arguments);
    const bool finished = client.waitForFinished(30000);
    // A client that did not start, timed out or crashed gives -1, which no normal exit is mistaken
    // for.
    if (exit_code)
        *exit_code = finished && client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    return QString::fromLocal8Bit(client.readAll());
}

QString Private_Cups::Add_Pdf_Queue(const QString& queue)
{
    int code = -1;
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, while before
    // it lpadmin takes it as a request for encryption.
    const QString output =
        Run_Client(QStringLiteral("lpadmin"), {"-h", Server(), "-p", queue, "-E", "-v", "cups-pdf:/", "-P", Cups_Pdf_Ppd}, &code);
    return code == 0 ? QString() : QStringLiteral("lpadmin failed: ") + output;
}

bool Private_Cups::Wait_Until_Jobs_Done(const QString& queue, int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    while (!deadline.hasExpired()) {
        const QString open = Run_Client(QStringLiteral("lpstat"), {"-h", Server(), "-W", "not-completed", "-o", queue});
        const QString done = Run_Client(QStringLiteral("lpstat"), {"-h", Server(), "-W", "completed", "-o", queue});
        // An empty open list alone could mean that no job has arrived yet, so a completed one is
        // required too. Error text from lpstat lands in the same output, so an unreachable
        // scheduler counts as not done. The deadline is checked only between rounds, so slow
        // clients can stretch the wait beyond timeout_ms.
        if (open.trimmed().isEmpty() && !done.trimmed().isEmpty())
            return true;
        QThread::msleep(200);
    }
    return false;
}

QStringList Private_Cups::Output_Pdfs() const
{
    QStringList files;
    // entryList gives bare names, so the folder is put back in front to make paths other programs
    // can open.
    for (const QString& name : QDir(Path("out")).entryList({"*.pdf"}, QDir::Files))
        files << Path("out/" + name);
    return files;
}

QString Private_Cups::Error_Log_Tail() const
{
    QFile log(Path("log/error_log"));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no error_log)");
    const QStringList lines = QString::fromLocal8Bit(log.readAll()).split('\n');
    // The final newline yields an empty last element, so 25 elements are 24 lines of text: a log
    // of 100 lines splits into 101 and is cut from index 76. The max keeps the start at 0 for a
    // shorter log.
    return lines.mid(std::max<qsizetype>(0, lines.size() - 25)).join('\n');
}

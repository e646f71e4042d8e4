#pragma once
// A CUPS scheduler of the test's own: its configuration, spool, logs and output in a temporary
// folder, listening on a free loopback port only. The cups-pdf backend reads its settings from a
// fixed path under /etc/cups, so the daemon runs in a mount namespace of its own in which the
// test's configuration folder is mounted over /etc/cups; the machine's CUPS configuration, queues
// and daemon are never touched. Needs root (CI runs as root), cupsd, lpadmin and lpstat.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class Private_Cups {
public:
    Private_Cups();
    ~Private_Cups();   // stops the daemon

    // Starts the daemon and waits until it answers. Empty on success, else why it could not start.
    QString Start();
    QString Server() const;   // "127.0.0.1:<port>", for CUPS_SERVER and lpadmin -h
    // Adds an enabled queue on the cups-pdf backend. Empty on success, else lpadmin's output.
    QString Add_Pdf_Queue(const QString& queue);
    // Waits until the queue has finished at least one job and holds none unfinished.
    bool Wait_Until_Jobs_Done(const QString& queue, int timeout_ms);
    // The PDF files cups-pdf has written.
    QStringList Output_Pdfs() const;
    QString Error_Log_Tail() const;   // the last lines of the daemon's log, for failure messages

private:
    QString Path(const QString& relative) const { return Root.filePath(relative); }
    bool Write_Configuration(quint16 port);
    QString Run_Client(const QString& program, const QStringList& arguments, int* exit_code = nullptr) const;
    void Stop();

    QTemporaryDir Root;
    QProcess Daemon;
    quint16 Port = 0;
};

// The yardstick for start-up: a bare Qt program that shows a window of the main window's size
// with a four-column table, started and measured the same way as the program.
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTableView view;
    QStandardItemModel model(0, 4);
    model.setHorizontalHeaderLabels({"", "source", "account", "password"});
    view.setModel(&model);
    view.setWindowFlag(Qt::FramelessWindowHint);
    view.setGeometry(50, 50, 926, 618);
    view.show();
    return app.exec();
}

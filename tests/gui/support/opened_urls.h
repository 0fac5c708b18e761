// Stands in for the desktop's document opener while it lives: the addresses and files the
// program asks to open are collected instead of being opened.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class OpenedUrls : public QObject {
  Q_OBJECT

 public:
  OpenedUrls();
  ~OpenedUrls() override;
  OpenedUrls(const OpenedUrls&) = delete;
  OpenedUrls& operator=(const OpenedUrls&) = delete;

  const QList<QUrl>& urls() const { return urls_; }

 public slots:
  void open(const QUrl& url) { urls_.append(url); }

 private:
  QList<QUrl> urls_;
};

-- The demo desk's rows of the tables in backoffice/schema/0400_shell.sql.

INSERT OR IGNORE INTO bo_operator_password (l_operator_no, password_hash, l_change_date, l_fail_count) VALUES
  (1, 'pbkdf2-sha256$100000$eb77794da81c3930cddc56e6284036ca$04c3386abf5856450c695ebafb80d3d24bebdedf441d7dc10a0605663ed872e1', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0),
  (2, 'pbkdf2-sha256$100000$6f252b5cd7bfb3b20ffe4c9fa7c936f4$707b8a6ffd5ded8ad78a9885d8aa28c34d35d344ef4be63f4919bfad20b50a63', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0),
  (3, 'pbkdf2-sha256$100000$add19846329d28da05f0f48359b60f43$e3c328ca4634b5f0177de82d2a3754d95edc592379cc189f3dd6b5993f8fdcd6', CAST(strftime('%Y%m%d', 'now', 'localtime', '-85 days') AS INTEGER), 0),
  (4, 'pbkdf2-sha256$100000$d57ab60e082c556d4cefa58959a4d117$b4d808ac8d578d86f92ab4ff3d3f0ba1cb8a3163aa333fc16b5320e6f5e40a7d', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0),
  (5, 'pbkdf2-sha256$100000$3eb030e1333717afbf9a9a6b81217b7e$d1712a8f484da4718ec4a55a8cb5f5395b527f3702eff3b2d9afb365ed2c7648', CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 0);

INSERT OR IGNORE INTO tservices (vc_servicename, vc_serviceip, vc_serviceport, vc_ssl, vc_defaulthq, vc_defaultup,
  vc_defaulthkhq, vc_defaultfuturehq, c_defaultgp, l_order) VALUES
  ('本地站点', '', '', 'ssl', '', '', '', '', 'A', 1);

-- The notes of the demo desk's version (tsysteminfo.vc_current_version) and the one before it.
INSERT OR IGNORE INTO tversionupdinfo (vc_version_no, vc_client_contents) VALUES
  ('5.2.0.1', '1. 新增静态风险监控与风险预警查询。' || char(13, 10) ||
              '2. 指令下达前检查可用数量与价格区间。' || char(13, 10) ||
              '3. 程序文件更新只从https地址下载，更新列表须经签名校验。'),
  ('5.2.0.0', '1. 行情窗口支持港股买卖盘。' || char(13, 10) ||
              '2. 委托界面增加交易时间检查。');

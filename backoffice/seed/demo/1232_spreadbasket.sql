-- The futures-spot basket of lina's bond fund, which trades "1", "2" and "7" with holders and
-- seats on the three (0300, 0985): she holds 600028 and 600016 for closing baskets, IF2701 long
-- and IF2703 short (0985) with their margin ratios (0300). Here: a Shenzhen share of the basket
-- suspended for the day.
INSERT OR IGNORE INTO tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin,
  l_amount_per_hand, en_last_price, en_par_value, l_list_date, c_status, c_stop_flag, en_ref_price,
  en_uplimited_price, en_downlimited_price, en_uplimited_check, en_downlimited_check, en_pre_close_price,
  en_yesterday_close_price) VALUES
  ('002999SZ', '002999', '停牌样本', '2', '0', 'TPYB', 100, 12.30, 1, 20100104, '1', '1', 12.30, 13.53, 11.07, 1, 1,
   12.30, 12.30);

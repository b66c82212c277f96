-- The caller's futures deals of today, for the futures desk's deal view, newest first.
select * from (
  select d.l_deal_no, d.l_deal_date, d.l_deal_time, d.l_entrust_serial_no, d.l_fund_id, d.l_asset_id,
         d.l_combi_id, d.vc_inter_code, s.c_market_no, s.vc_report_code, s.vc_stock_name, d.c_entrust_direction,
         d.en_deal_amount, d.en_deal_price,
         d.en_deal_amount * d.en_deal_price * coalesce(f.en_multiple, 1) en_deal_balance, d.en_fee_total,
         d.c_launch_flag, d.l_operator_no
    from trealdeal d join tstockinfo s on s.vc_inter_code = d.vc_inter_code
         left join tfuturesinfo f on f.vc_inter_code = d.vc_inter_code
   where d.l_operator_no = :caller_operator_no and d.c_valid = '1'
     and s.c_market_no in ('3', '4', '7', '9')
     and d.l_deal_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)) deal
 where 1 = 1 {conditions} {CondList:filter}
 order by deal.l_deal_time desc, deal.l_deal_no desc

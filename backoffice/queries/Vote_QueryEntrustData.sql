-- The caller's vote entrusts ("O"), his own only, by vote code, motion, account and unit, in the
-- vote entrust query's field order; the names and the level are its own fields.
select coalesce(s.vc_stock_name, '') vc_stock_name, e.c_entrust_status, ' ' vc_fund_name, e.c_market_no,
       cast(e.l_date as text) l_date, e.l_entrust_amount, e.l_entrust_serial_no, ' ' vc_asset_name,
       e.l_report_serial_no, e.l_batch_serial_no, e.l_fund_id, e.l_asset_id, cast(e.l_entrust_time as text) l_entrust_time,
       e.vc_inter_code, e.vc_report_code, e.en_entrust_price, e.l_deal_amount l_busin_amount, 0 l_Layer_num,
       coalesce(e.vc_revoke_cause, '') vc_revoke_cause, e.l_index_daily_modify, e.l_daily_instruction_no,
       coalesce(e.c_vote_type, '') VC_SUBSCRIBE
  from tentrusts e
  left join tstockinfo s on s.vc_inter_code = e.vc_inter_code
 where e.l_operator_no = :caller_operator_no and e.l_operator_no = :l_operator_no and e.c_entrust_direction = 'O'
 order by e.vc_inter_code, e.en_entrust_price, e.l_fund_id, e.l_asset_id, e.l_entrust_serial_no

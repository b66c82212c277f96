-- An exchange repo register's columns (included by HGRegisterQuery and HISHGRegisterQuery, never
-- asked for by name); the including query gives the table as a.
select row_number() over (order by a.l_hg_date, a.l_serial_no) l_id, a.l_serial_no, a.l_hg_date, a.vc_inter_code,
       a.c_entrust_direction, a.l_deal_amount, a.en_net_zj, a.en_ret_zj, a.en_interest_rate, a.en_profit,
       a.l_redeem_lawdate, a.l_redeem_liquidate, a.l_settle_date, a.l_redeal_date, a.l_settle_speed, a.c_stock_type,
       a.c_stock_direction, a.c_redeal_flag, a.vc_stockholder_id, a.l_operator_no, a.l_fund_id, a.l_asset_id,
       a.c_market_no
